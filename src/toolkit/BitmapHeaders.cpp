/*
 * Reads a bitmap's file header, picture header, masks and colour table into a Layout, or throws.
 * parseHeaders tests the length before each part it reads, and checks depth and size before
 * anything is computed from them. The decoders build on those checks, and bytesReached turns the
 * finished Layout into the amount of file worth reading.
 */
#include "BitmapHeaders.h"

#include "Exceptions.h"

#include <QString>

#include <cerrno>

namespace toolkit::bitmap {
namespace {

quint16 readU16(const uchar* p)
{
    return quint16(p[0] | (p[1] << 8));
}

quint32 readU32(const uchar* p)
{
    // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

bool validDepth(quint32 headerSize, int bitCount, quint32 compression)
{
    // The core header has no compression field, so the Layout keeps its default of kRgb, and 16
    // and 32 bits are refused.
    if (headerSize == kCoreHeaderSize)
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
    switch (compression) {
    case kRgb:
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
    case kRle8:
        return bitCount == 8;
    case kRle4:
        return bitCount == 4;
    case kBitFields:
        return bitCount == 16 || bitCount == 32;
    default:
        return false;
    }
}

} // namespace

[[noreturn]] void throwInvalid()
{
    throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
}

[[noreturn]] void throwReadError()
{
    throw EReadError(QStringLiteral("Stream read error"));
}

[[noreturn]] void throwOutOfMemory()
{
    throw EOSError(SystemErrorMessage(ENOMEM), ENOMEM);
}

Layout parseHeaders(const QByteArray& file, qint64 maxPictureBytes)
{
    const qint64 size = file.size();
    const auto* bytes = reinterpret_cast<const uchar*>(file.constData());
    if (size < kFileHeaderSize)
        throwReadError();
    if (bytes[0] != 'B' || bytes[1] != 'M')
        throwInvalid();

    // Holds copies of the masks and colours and no pointers into `file`, so the caller may grow or
    // replace the buffer afterwards.
    Layout layout;
    // Not compared with the file's size: the decoders treat an offset past the end as missing
    // pixels, which stay black.
    layout.pixelOffset = readU32(bytes + 10);

    if (size < kFileHeaderSize + 4)
        throwInvalid();
    const quint32 headerSize = readU32(bytes + kFileHeaderSize);
    if (headerSize != kCoreHeaderSize && headerSize != kInfoHeaderSize && headerSize != kV4HeaderSize
        && headerSize != kV5HeaderSize)
        throwInvalid();
    if (size < kFileHeaderSize + headerSize)
        throwInvalid();
    const uchar* header = bytes + kFileHeaderSize;

    quint16 planes = 0;
    quint32 colorsUsed = 0;
    if (headerSize == kCoreHeaderSize) {
        layout.width = readU16(header + 4);
        layout.height = readU16(header + 6);
        planes = readU16(header + 8);
        layout.bitCount = readU16(header + 10);
    } else {
        // These fields are signed, unlike the core header's: a height of 0xfffffffe reads as -2, a
        // picture of 2 rows stored from the top.
        layout.width = qint32(readU32(header + 4));
        layout.height = qint32(readU32(header + 8));
        planes = readU16(header + 12);
        layout.bitCount = readU16(header + 14);
        layout.compression = readU32(header + 16);
        colorsUsed = readU32(header + 32);
    }
    if (planes != 1 || !validDepth(headerSize, layout.bitCount, layout.compression))
        throwInvalid();
    // The size check at the end divides by the height, so zero must be refused here.
    if (layout.width <= 0 || layout.height == 0)
        throwInvalid();
    if (layout.height < 0) {
        layout.topDown = true;
        // The height is 64 bits wide, so even -2^31 can be negated without overflow.
        layout.height = -layout.height;
    }

    if (layout.compression == kBitFields) {
        // The masks follow a 40-byte header; later headers hold them.
        const uchar* masks = header + 40;
        if (headerSize == kInfoHeaderSize) {
            // Only the 40-byte header needs this test; the longer ones were already found
            // complete, with the masks inside.
            if (size < kFileHeaderSize + kInfoHeaderSize + 12)
                throwReadError();
        }
        for (int i = 0; i < 3; ++i) {
            layout.masks[i] = readU32(masks + 4 * i);
            // One colour taking all 32 bits leaves none for the others;
            // Qt refuses such a mask, so refuse it whether pixels follow or not.
            if (layout.masks[i] == 0xffffffff)
                throwInvalid();
        }
    }

    if (layout.bitCount <= 8) {
        qint64 entries = layout.paletteSize();
        // Zero or too large a count means a full table. An 8-bit picture using 16 colours needs 64
        // bytes after a 40-byte header, so a file of at least 118 bytes.
        if (colorsUsed != 0 && colorsUsed < entries)
            entries = colorsUsed;
        const qint64 entrySize = headerSize == kCoreHeaderSize ? 3 : 4;
        const qint64 start = kFileHeaderSize + headerSize;
        if (size < start + entries * entrySize)
            throwReadError();
        layout.palette.fill(kBlack);
        for (qint64 i = 0; i < entries; ++i) {
            const uchar* entry = bytes + start + i * entrySize;
            // Entries are stored blue, green, red.
            layout.palette[i] = qRgb(entry[2], entry[1], entry[0]);
        }
    }

    // Both factors may be near 2^31: compare without forming the product.
    if (layout.width > maxPictureBytes / 4 / layout.height)
        throwOutOfMemory();
    return layout;
}

qint64 bytesReached(const Layout& layout, qint64 maxFileBytes)
{
    if (layout.compression == kRle8 || layout.compression == kRle4)
        return maxFileBytes;
    // At 100 x 50 and 24 bits the stride is 300, so with an offset of 54 the pixels end at byte
    // 15054. The size check in parseHeaders keeps this product small.
    return std::min(maxFileBytes, layout.pixelOffset + layout.stride() * layout.height);
}

} // namespace toolkit::bitmap
