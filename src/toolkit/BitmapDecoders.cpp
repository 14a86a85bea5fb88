/*
 * Turns the pixel data of a bitmap, whose headers parseHeaders has already checked, into a
 * Format_RGB32 picture along one of two paths. Uncompressed pixels are cut into tiles, each
 * rebuilt in memory as a small complete bitmap for Qt to decode, and the pixels the file really
 * holds are copied onto a black picture. RLE streams are interpreted here, code by code, straight
 * onto such a picture. Both paths rely on the Layout for positive sizes, a supported depth and a
 * bounded picture, and do not test these again.
 */
#include "BitmapDecoders.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace toolkit::bitmap {
namespace {

// Bitmap fields are little-endian, so the bytes are written one by one whatever the machine's own
// order: 0x0128 becomes 28 01.
void writeU16(char* p, quint16 value)
{
    p[0] = char(value & 0xff);
    p[1] = char(value >> 8);
}

void writeU32(char* p, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((value >> (8 * i)) & 0xff);
}

// A QImage that cannot get its memory is null rather than an exception, hence the test. The fill
// matters because new QImage memory is uninitialised, and both decoders leave pixels without data
// untouched.
QImage blackPicture(const Layout& layout)
{
    QImage picture(int(layout.width), int(layout.height), QImage::Format_RGB32);
    if (picture.isNull())
        throwOutOfMemory();
    picture.fill(kBlack);
    return picture;
}

// ---- Uncompressed pixels, decoded by Qt ----

class UncompressedDecoder {
public:
    // Keeps references, so the file and layout must outlive the decoder. The floor of 8 pixels
    // keeps the tile width from rounding down to 0, and an offset past the file's end counts as no
    // pixel bytes at all.
    UncompressedDecoder(const QByteArray& file, const Layout& layout, qint64 tilePixels)
        : file_(file), layout_(layout), tilePixels_(std::max<qint64>(8, tilePixels)), stride_(layout.stride()),
          available_(std::max<qint64>(0, file.size() - layout.pixelOffset))
    {
    }

    QImage decode()
    {
        const qint64 width = layout_.width;
        const qint64 height = layout_.height;
        // Column pieces start on a byte boundary, also at 1 and 4 bits per pixel.
        const qint64 tileWidth = width <= tilePixels_ ? width : tilePixels_ / 8 * 8;
        // The width is chosen first and the height takes what is left of the budget: 4194304
        // pixels at width 1000 give tiles of 4194 rows. With a budget of 20 and width 100, tiles
        // are 16 wide and 1 high.
        const qint64 tileHeight = std::max<qint64>(1, tilePixels_ / tileWidth);

        // File rows lie one after another, so if the last one is whole, all are. A picture that
        // also fits one tile then needs no black background and no copying.
        const bool complete = presentPixels(height - 1) == width;
        if (tileWidth == width && tileHeight >= height && complete)
            return decodeTile(0, 0, width, height);

        QImage picture = blackPicture(layout_);
        for (qint64 y0 = 0; y0 < height; y0 += tileHeight) {
            const qint64 y1 = std::min(height, y0 + tileHeight);
            // Present pixels only shrink from the first file row on.
            const qint64 firstFileRow = layout_.topDown ? y0 : height - y1;
            // A bottom-up tile has its earliest file row at its bottom: with height 10 and picture
            // rows 4 to 6, y1 is 7 and the first file row is 3. Tiles starting beyond that row's
            // present pixels hold nothing to show and are skipped.
            const qint64 mostPresent = presentPixels(firstFileRow);
            for (qint64 x0 = 0; x0 < width && x0 < mostPresent; x0 += tileWidth) {
                const qint64 x1 = std::min(width, x0 + tileWidth);
                const QImage tile = decodeTile(x0, y0, x1, y1);
                for (qint64 y = y0; y < y1; ++y) {
                    // Limits the copy to what this row holds, so the zero bytes decodeTile puts in
                    // for missing data never reach the picture. The count is negative if the row
                    // ends left of the tile.
                    const qint64 count = std::min(presentPixels(layout_.fileRow(y)), x1) - x0;
                    if (count > 0)
                        std::memcpy(picture.scanLine(int(y)) + x0 * 4, tile.constScanLine(int(y - y0)),
                                    size_t(count) * 4);
                }
            }
        }
        return picture;
    }

private:
    // Pixels of a file row whose every bit lies inside the file.
    qint64 presentPixels(qint64 fileRow) const
    {
        const qint64 start = fileRow * stride_;
        if (start >= available_)
            return 0;
        const qint64 bytes = std::min(stride_, available_ - start);
        // Rounds down, so a pixel cut in half counts as missing: 7 bytes at 24 bits give 2 pixels.
        // The width limit drops the row's padding.
        return std::min(layout_.width, bytes * 8 / layout_.bitCount);
    }

    // Builds a complete bottom-up bitmap of pixels [x0, x1) x [y0, y1) and
    // lets Qt decode it.
    QImage decodeTile(qint64 x0, qint64 y0, qint64 x1, qint64 y1) const
    {
        const int bitCount = layout_.bitCount;
        const qint64 width = x1 - x0;
        const qint64 height = y1 - y0;
        // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes, stored as
        // 16.
        const qint64 tileStride = (width * bitCount + 31) / 32 * 4;
        const qint64 maskBytes = layout_.compression == kBitFields ? 12 : 0;
        const qint64 pixelStart = kFileHeaderSize + kInfoHeaderSize + maskBytes + layout_.paletteSize() * 4;

        // Zero filling supplies the row padding, the bytes a cut-off file lacks and the header
        // fields not written below, among them the colour count, where 0 means a full table.
        QByteArray tile(pixelStart + tileStride * height, '\0');
        char* out = tile.data();
        out[0] = 'B';
        out[1] = 'M';
        writeU32(out + 2, quint32(tile.size()));
        writeU32(out + 10, quint32(pixelStart));
        char* header = out + kFileHeaderSize;
        writeU32(header, kInfoHeaderSize);
        writeU32(header + 4, quint32(width));
        writeU32(header + 8, quint32(height));
        writeU16(header + 12, 1);
        writeU16(header + 14, quint16(bitCount));
        writeU32(header + 16, layout_.compression);
        writeU32(header + 20, quint32(tileStride * height));
        char* tables = header + kInfoHeaderSize;
        // The masks always go right after the 40-byte header here, even if the file kept them
        // inside a longer one.
        if (maskBytes != 0) {
            for (int i = 0; i < 3; ++i)
                writeU32(tables + 4 * i, layout_.masks[i]);
        }
        for (int i = 0; i < layout_.paletteSize(); ++i) {
            const QRgb color = layout_.palette[i];
            char* entry = tables + maskBytes + 4 * i;
            entry[0] = char(qBlue(color));
            entry[1] = char(qGreen(color));
            entry[2] = char(qRed(color));
        }

        const qint64 rowBytes = (width * bitCount + 7) / 8;
        // Exact, since x0 is a multiple of 8: x0 = 16 is byte 2 at 1 bit per pixel and byte 8 at 4
        // bits.
        const qint64 firstByte = x0 * bitCount / 8;
        for (qint64 y = y0; y < y1; ++y) {
            const qint64 from = layout_.fileRow(y) * stride_ + firstByte;
            // Shorter than a row where the file is cut off, and zero or negative for rows wholly
            // past its end.
            const qint64 count = std::min(rowBytes, available_ - from);
            if (count > 0)
                std::memcpy(out + pixelStart + (y1 - 1 - y) * tileStride,
                            file_.constData() + layout_.pixelOffset + from, size_t(count));
        }

        // The tile is a bitmap we built ourselves: Qt's own BMP handler reads
        // it, without asking (and loading) every image plugin first.
        QBuffer device(&tile);
        device.open(QIODevice::ReadOnly);
        QImageReader reader(&device, "bmp");
        reader.setAutoDetectImageFormat(false);
        QImage image;
        if (!reader.read(&image))
            throwInvalid();
        // Indexed and 16-bit tiles come out of Qt in other formats; decode copies 4 bytes per
        // pixel and needs them all alike.
        return image.convertToFormat(QImage::Format_RGB32);
    }

    const QByteArray& file_;
    const Layout& layout_;
    const qint64 tilePixels_;
    const qint64 stride_;
    const qint64 available_;
};

} // namespace

QImage decodeUncompressed(const QByteArray& file, const Layout& layout, qint64 tilePixels)
{
    return UncompressedDecoder(file, layout, tilePixels).decode();
}

// ---- RLE8 and RLE4, decoded here ----

// Runs past the row's end are cut off; pixels no code reaches stay black.
// A stream that ends early leaves the rest black. Rows run in the file's
// direction, so a top-down RLE picture is read from the top.
QImage decodeRle(const QByteArray& file, const Layout& layout)
{
    QImage picture = blackPicture(layout);
    const auto* data = reinterpret_cast<const uchar*>(file.constData());
    const qint64 end = file.size();
    qint64 pos = layout.pixelOffset;
    const bool fourBits = layout.compression == kRle4;
    const qint64 width = layout.width;

    qint64 x = 0;
    qint64 row = 0;
    QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(int(layout.imageRow(row))));
    // Past the last row, `line` keeps its old value; the loop condition ends decoding before it is
    // used again.
    const auto moveTo = [&](qint64 newRow) {
        row = newRow;
        if (row < layout.height)
            line = reinterpret_cast<QRgb*>(picture.scanLine(int(layout.imageRow(row))));
    };

    // Each code takes two bytes, so a single byte left at the end is ignored. Running out of rows
    // also ends the picture.
    while (row < layout.height && pos + 2 <= end) {
        const uchar count = data[pos];
        const uchar value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            // A run of one index (RLE8) or of two alternating indices (RLE4).
            const qint64 stop = std::min<qint64>(width, x + count);
            for (qint64 i = x; i < stop; ++i) {
                // In RLE4 the high half comes first: count 5 with value 0x37 draws 3 7 3 7 3.
                const int index = fourBits ? ((i - x) % 2 == 0 ? value >> 4 : value & 0x0f) : value;
                line[i] = layout.palette[index];
            }
            // Advances by the full count even when the run was cut: at width 10, a run of 5 from x
            // = 8 draws two pixels and leaves x at 13. Later runs then draw nothing until a code
            // starts a new row.
            x += count;
        } else if (value == 0) {
            x = 0;
            moveTo(row + 1);
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (pos + 2 > end)
                break;
            // A jump: the two bytes that follow move right and on by that many rows. Unlike the
            // end of a row, it keeps x, and the pixels passed over stay black.
            x += data[pos];
            moveTo(row + data[pos + 1]);
            pos += 2;
        } else {
            // Literal pixels, padded to an even number of bytes.
            const qint64 bytes = fourBits ? (value + 1) / 2 : value;
            const qint64 have = std::min(bytes, end - pos);
            // With the stream cut off, the pixels still present are drawn before decoding stops
            // below.
            const qint64 pixels = fourBits ? std::min<qint64>(value, have * 2) : have;
            const qint64 stop = std::min(width, x + pixels);
            for (qint64 i = x; i < stop; ++i) {
                const qint64 k = i - x;
                const int index =
                    fourBits ? (k % 2 == 0 ? data[pos + k / 2] >> 4 : data[pos + k / 2] & 0x0f) : data[pos + k];
                line[i] = layout.palette[index];
            }
            if (have < bytes)
                break;
            x += value;
            // Steps over the padding byte too: 5 literal RLE4 pixels take 3 bytes, so 4 are
            // passed.
            pos += bytes + (bytes & 1);
        }
    }
    return picture;
}

} // namespace toolkit::bitmap
