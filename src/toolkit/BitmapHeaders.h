#pragma once
// A Windows bitmap file's headers, read and checked: the picture's size,
// depth, compression, colour table or masks and where its pixels start, or
// the exception whose message the player reads. Internal to the toolkit.

#include <QByteArray>
#include <QRgb>

#include <array>

namespace toolkit::bitmap {

inline constexpr qint64 kFileHeaderSize = 14;
inline constexpr quint32 kCoreHeaderSize = 12;
inline constexpr quint32 kInfoHeaderSize = 40;
inline constexpr quint32 kV4HeaderSize = 108;
inline constexpr quint32 kV5HeaderSize = 124;
// Every header check looks no further than this: the largest header and a
// full 256-entry colour table (bit-field masks come only without a table).
inline constexpr qint64 kHeadersEnd = kFileHeaderSize + kV5HeaderSize + 256 * 4;

inline constexpr quint32 kRgb = 0;
inline constexpr quint32 kRle8 = 1;
inline constexpr quint32 kRle4 = 2;
inline constexpr quint32 kBitFields = 3;

inline constexpr QRgb kBlack = 0xff000000;

// The failures and the messages the player reads.
[[noreturn]] void throwInvalid();
[[noreturn]] void throwReadError();
[[noreturn]] void throwOutOfMemory();

// What the headers say, checked.
struct Layout {
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;
    int bitCount = 0;
    quint32 compression = kRgb;
    std::array<quint32, 3> masks{};
    // Indexed pictures: 2^bitCount entries, black past the file's table.
    std::array<QRgb, 256> palette{};
    qint64 pixelOffset = 0;

    qint64 stride() const { return (width * bitCount + 31) / 32 * 4; }
    qint64 imageRow(qint64 fileRow) const { return topDown ? fileRow : height - 1 - fileRow; }
    qint64 fileRow(qint64 imageRow) const { return topDown ? imageRow : height - 1 - imageRow; }
    int paletteSize() const { return bitCount <= 8 ? 1 << bitCount : 0; }
};

/// The headers checked, looking no further than kHeadersEnd: throws
/// EReadError, EInvalidGraphic or EOSError with ENOMEM (a picture of more
/// than `maxPictureBytes` as 4-byte pixels).
Layout parseHeaders(const QByteArray& file, qint64 maxPictureBytes);

// How far into the file the decoder can look: for uncompressed pixels the
// last row's end, for RLE (whose stream has no length of its own) all of it.
qint64 bytesReached(const Layout& layout, qint64 maxFileBytes);

} // namespace toolkit::bitmap
