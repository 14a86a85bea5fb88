// Writes the bitmap fuzz target's starting corpus: one small file of each
// kind the reader knows, so the fuzzer starts inside every decoder.
//
// Usage: fuzz_bitmap_seeds <folder>

#include "BmpWriter.h"

#include <QDir>

#include <cstdio>

using namespace bmpwriter;

namespace {

// Each value stays below modulo, so it fits the pixel size. With modulo 16, row 1 is 13, 4, 11, 2,
// 9.
QList<QList<quint32>> pattern(int width, int height, quint32 modulo)
{
    QList<QList<quint32>> rows;
    for (int y = 0; y < height; ++y) {
        QList<quint32> row;
        for (int x = 0; x < width; ++x)
            row.append(quint32(x * 7 + y * 13) % modulo);
        rows.append(row);
    }
    return rows;
}

// The palette has an entry for every index the bit count can express. Five pixels take 5, 20 or 40
// bits, so no row fills the 4-byte units of a BMP row by itself.
Bitmap indexed(int bitCount)
{
    Bitmap b;
    b.width = 5;
    b.height = 3;
    b.bitCount = quint16(bitCount);
    for (int i = 0; i < (1 << bitCount); ++i)
        b.colors.append(qRgb(i * 37 % 256, i * 91 % 256, i * 13 % 256));
    b.pixels = packRows(bitCount, pattern(5, 3, 1u << bitCount));
    return b;
}

Bitmap direct(int bitCount)
{
    Bitmap b;
    b.width = 5;
    b.height = 3;
    b.bitCount = quint16(bitCount);
    // Shifting 1u by 32 is undefined, hence the separate constant. The largest pattern value is 4
    // * 7 + 2 * 13 = 54, so the modulo changes nothing at these depths.
    b.pixels = packRows(bitCount, pattern(5, 3, bitCount == 32 ? 0xffffffffu : (1u << bitCount) - 1));
    return b;
}

QByteArray codes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || !QDir().mkpath(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: fuzz_bitmap_seeds <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QList<QPair<QString, QByteArray>> seeds;

    for (int bits : {1, 4, 8})
        seeds.append({QStringLiteral("indexed%1.bmp").arg(bits), encode(indexed(bits))});
    for (int bits : {16, 24, 32})
        seeds.append({QStringLiteral("direct%1.bmp").arg(bits), encode(direct(bits))});

    // Pixel values still run up to 54, so all but the first pixel index past the three colours
    // left in the table.
    Bitmap b = indexed(8);
    b.colorsUsed = 3;
    b.colors.resize(3);
    seeds.append({QStringLiteral("short-table.bmp"), encode(b)});

    b = direct(24);
    // A negative height marks rows stored from the top down. The offset seed below keeps it and so
    // combines both features.
    b.height = -3;
    seeds.append({QStringLiteral("top-down.bmp"), encode(b)});
    b.pixelOffset = 80;
    seeds.append({QStringLiteral("offset.bmp"), encode(b)});

    b = direct(16);
    b.compression = BitFields;
    // Five bits of red, six of green and five of blue.
    b.masks = {0xf800, 0x07e0, 0x001f, 0};
    seeds.append({QStringLiteral("bitfields16.bmp"), encode(b)});
    b = direct(32);
    b.compression = BitFields;
    b.masks = {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000};
    seeds.append({QStringLiteral("bitfields32.bmp"), encode(b)});
    b.header = Header::V5;
    seeds.append({QStringLiteral("v5.bmp"), encode(b)});
    b = direct(24);
    b.header = Header::V4;
    seeds.append({QStringLiteral("v4.bmp"), encode(b)});

    // Starting from a new bitmap drops the masks and header set above. A core header has no
    // compression field, so both core seeds use plain pixels.
    b = indexed(8);
    b.header = Header::Core;
    seeds.append({QStringLiteral("core8.bmp"), encode(b)});
    b = direct(24);
    b.header = Header::Core;
    seeds.append({QStringLiteral("core24.bmp"), encode(b)});

    b = indexed(8);
    b.compression = Rle8;
    // Three pixels of 1, end of line; three literal pixels 2, 3, 1 with a pad byte to keep an even
    // length, end of line; skip two columns, one pixel of 2, end of bitmap.
    b.pixels = codes({3, 1, 0, 0, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 2, 0, 1, 2, 0, 1});
    seeds.append({QStringLiteral("rle8.bmp"), encode(b)});
    b.height = -3;
    seeds.append({QStringLiteral("rle8-top-down.bmp"), encode(b)});
    b = indexed(4);
    b.compression = Rle4;
    // The same steps with two pixels to a byte: a run of five alternates 1, 2, 1, 2, 1. The
    // literal 3, 4, 5, 1, 2 fills two and a half bytes and is padded to four.
    b.pixels = codes({5, 0x12, 0, 0, 0, 5, 0x34, 0x51, 0x20, 0, 0, 0, 0, 2, 3, 0, 2, 0x66, 0, 1});
    seeds.append({QStringLiteral("rle4.bmp"), encode(b)});

    // A row here is 15 bytes plus one of padding, so losing 7 bytes cuts into the last stored row.
    seeds.append({QStringLiteral("truncated.bmp"), encode(direct(24)).chopped(7)});

    for (const auto& [name, bytes] : seeds) {
        if (!writeFile(folder.filePath(name), bytes)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(folder.filePath(name)));
            return 1;
        }
    }
    return 0;
}
