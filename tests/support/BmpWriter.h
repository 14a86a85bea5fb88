#pragma once
// Writes Windows bitmap files byte by byte for tests, benchmarks and fuzz
// seeds. Every header field can be set, wrong values included, and the
// pixel data is given exactly as stored, so the files can also be malformed
// in the ways a reader must survive.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRgb>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>

namespace bmpwriter {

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
};

inline void appendU16(QByteArray& bytes, quint16 value)
{
    bytes.append(char(value & 0xff));
    bytes.append(char(value >> 8));
}

inline void appendU32(QByteArray& bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

/// The whole file.
inline QByteArray encode(const Bitmap& bitmap)
{
    const auto headerBytes = static_cast<quint32>(bitmap.header);
    QByteArray header;
    appendU32(header, bitmap.headerSize.value_or(headerBytes));
    if (bitmap.header == Header::Core) {
        appendU16(header, quint16(bitmap.width));
        appendU16(header, quint16(bitmap.height));
        appendU16(header, bitmap.planes);
        appendU16(header, bitmap.bitCount);
    } else {
        appendU32(header, quint32(bitmap.width));
        appendU32(header, quint32(bitmap.height));
        appendU16(header, bitmap.planes);
        appendU16(header, bitmap.bitCount);
        appendU32(header, bitmap.compression);
        appendU32(header, quint32(bitmap.pixels.size()));
        appendU32(header, 2834);
        appendU32(header, 2834);
        appendU32(header, bitmap.colorsUsed);
        appendU32(header, 0);
        if (bitmap.header != Header::Info) {
            for (quint32 mask : bitmap.masks)
                appendU32(header, mask);
            appendU32(header, 0x73524742); // "sRGB"
            header.append(36 + 12, '\0'); // end points and gamma, unused by sRGB
            if (bitmap.header == Header::V5) {
                appendU32(header, 4); // intent: images
                appendU32(header, 0);
                appendU32(header, 0);
                appendU32(header, 0);
            }
        }
    }

    QByteArray tables;
    if (bitmap.header == Header::Info && bitmap.compression == BitFields) {
        for (int i = 0; i < 3; ++i)
            appendU32(tables, bitmap.masks[i]);
    }
    for (QRgb color : bitmap.colors) {
        tables.append(char(qBlue(color)));
        tables.append(char(qGreen(color)));
        tables.append(char(qRed(color)));
        if (bitmap.header != Header::Core)
            tables.append('\0');
    }

    const qsizetype natural = 14 + header.size() + tables.size();
    const quint32 offset = bitmap.pixelOffset.value_or(quint32(natural));
    const qsizetype gap = qsizetype(offset) > natural ? qsizetype(offset) - natural : 0;

    QByteArray file("BM");
    appendU32(file, quint32(natural + gap + bitmap.pixels.size()));
    appendU32(file, 0);
    appendU32(file, offset);
    file += header;
    file += tables;
    file.append(gap, '\0');
    file += bitmap.pixels;
    return file;
}

/// Packs pixel values (colour indices or whole stored pixels) of the given
/// bit depth into rows padded to 4 bytes; rows in storage order.
inline QByteArray packRows(int bitCount, const QList<QList<quint32>>& rows)
{
    QByteArray bytes;
    for (const QList<quint32>& row : rows) {
        QByteArray line;
        if (bitCount < 8) {
            const int perByte = 8 / bitCount;
            line.fill('\0', (row.size() + perByte - 1) / perByte);
            for (qsizetype i = 0; i < row.size(); ++i) {
                const int shift = 8 - bitCount * int(i % perByte + 1);
                line[i / perByte] = char(uchar(line[i / perByte]) | (row[i] << shift));
            }
        } else {
            for (quint32 value : row)
                for (int b = 0; b < bitCount / 8; ++b)
                    line.append(char((value >> (8 * b)) & 0xff));
        }
        while (line.size() % 4 != 0)
            line.append('\0');
        bytes += line;
    }
    return bytes;
}

/// A 24-bit pixel as stored: blue, green, red.
inline quint32 bgr(QRgb color)
{
    return quint32(qBlue(color)) | (quint32(qGreen(color)) << 8) | (quint32(qRed(color)) << 16);
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// --- A sample most tests start from ------------------------------------------

inline constexpr QRgb kRed = 0xffff0000;
inline constexpr QRgb kGreen = 0xff00ff00;
inline constexpr QRgb kBlue = 0xff0000ff;
inline constexpr QRgb kWhite = 0xffffffff;
inline constexpr QRgb kBlack = 0xff000000;
inline constexpr QRgb kYellow = 0xffffff00;

/// Rows given top row first, returned in the order a file stores them.
inline QList<QList<quint32>> stored(QList<QList<quint32>> topFirst, bool topDown = false)
{
    if (!topDown)
        std::reverse(topFirst.begin(), topFirst.end());
    return topFirst;
}

/// A 24-bit picture of 3 x 2: red green blue over white black yellow.
inline Bitmap plain24()
{
    Bitmap b;
    b.width = 3;
    b.height = 2;
    b.pixels = packRows(24, stored({{bgr(kRed), bgr(kGreen), bgr(kBlue)}, {bgr(kWhite), bgr(kBlack), bgr(kYellow)}}));
    return b;
}

} // namespace bmpwriter
