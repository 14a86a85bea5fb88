#pragma once
// Writes Windows bitmap files byte by byte: the artwork generator's pictures
// and icons, and the tests' and fuzzers' sample and malformed files. Every
// header field can be set, wrong values included, and the pixel data is
// given exactly as stored, so a file can also be malformed in the ways a
// reader must survive.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

#include <array>
#include <optional>

namespace formats::bmp {

enum class Header : quint32 { Core = 12, Info = 40, V4 = 108, V5 = 124 };

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

struct Bitmap {
    Header header = Header::Info;
    qint32 width = 1;
    qint32 height = 1; // negative: rows stored top-down
    quint16 planes = 1;
    quint16 bitCount = 24;
    quint32 compression = Rgb;
    quint32 colorsUsed = 0;
    QList<QRgb> colors; // the colour table, as many entries as given
    std::array<quint32, 4> masks{}; // red, green, blue, alpha
    QByteArray pixels; // as stored: padded rows or RLE codes
    std::optional<quint32> pixelOffset; // default: straight after the tables
    std::optional<quint32> headerSize; // default: the size of `header`
    qint32 pixelsPerMetre = 2834; // 72 dots per inch, both ways
};

void appendU16(QByteArray& bytes, quint16 value);
void appendU32(QByteArray& bytes, quint32 value);

/// The whole file.
QByteArray encode(const Bitmap& bitmap);

/// The file without its 14-byte file header: the information header, the
/// tables and the pixels, as an icon file holds each of its pictures.
QByteArray encodeInfo(const Bitmap& bitmap);

/// Packs pixel values (colour indices or whole stored pixels) of the given
/// bit depth into rows padded to 4 bytes; rows in storage order.
QByteArray packRows(int bitCount, const QList<QList<quint32>>& rows);

/// A 24-bit pixel as stored: blue, green, red.
inline quint32 bgr(QRgb color)
{
    return quint32(qBlue(color)) | (quint32(qGreen(color)) << 8) | (quint32(qRed(color)) << 16);
}

/// `picture` as the game's picture files hold one: 24 bits per pixel,
/// bottom-up rows padded to 4 bytes, an information header and no colour
/// table. Transparency is dropped.
Bitmap fromImage(const QImage& picture);

} // namespace formats::bmp
