/*
 * Turns a Bitmap description into bytes, low byte first, in the order file header, information
 * header, masks and colour table, pixels. encode() and encodeInfo() build on the same two helpers,
 * so their results differ only in the leading 14 bytes and the gap encode() may leave before the
 * pixels. Stored pixels are copied as they stand; packRows() and fromImage() produce them with
 * padded rows.
 */
#include "Bmp.h"

namespace formats::bmp {

void appendU16(QByteArray& bytes, quint16 value)
{
    // Low byte first: 0x1234 is stored as 34 12.
    bytes.append(char(value & 0xff));
    bytes.append(char(value >> 8));
}

void appendU32(QByteArray& bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

namespace {

QByteArray infoHeader(const Bitmap& bitmap)
{
    const auto headerBytes = static_cast<quint32>(bitmap.header);
    QByteArray header;
    // An override changes only the number written; bitmap.header still decides which fields
    // follow.
    appendU32(header, bitmap.headerSize.value_or(headerBytes));
    if (bitmap.header == Header::Core) {
        appendU16(header, quint16(bitmap.width));
        appendU16(header, quint16(bitmap.height));
        appendU16(header, bitmap.planes);
        appendU16(header, bitmap.bitCount);
        return header;
    }
    appendU32(header, quint32(bitmap.width));
    appendU32(header, quint32(bitmap.height));
    appendU16(header, bitmap.planes);
    appendU16(header, bitmap.bitCount);
    appendU32(header, bitmap.compression);
    appendU32(header, quint32(bitmap.pixels.size()));
    appendU32(header, quint32(bitmap.pixelsPerMetre));
    appendU32(header, quint32(bitmap.pixelsPerMetre));
    appendU32(header, bitmap.colorsUsed);
    appendU32(header, 0);
    // The 40 bytes so far grow by 16 for the masks, 4 for the colour space and 48 zeros to the 108
    // of V4; the last 16 bring V5 to 124.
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
    return header;
}

// The bit-field masks an information header is followed by, and the colour
// table.
QByteArray tables(const Bitmap& bitmap)
{
    QByteArray bytes;
    // V4 and V5 carry the masks inside the header, so only the 40-byte header needs them here,
    // without alpha.
    if (bitmap.header == Header::Info && bitmap.compression == BitFields) {
        for (int i = 0; i < 3; ++i)
            appendU32(bytes, bitmap.masks[i]);
    }
    for (QRgb color : bitmap.colors) {
        bytes.append(char(qBlue(color)));
        bytes.append(char(qGreen(color)));
        bytes.append(char(qRed(color)));
        // Core tables use 3 bytes an entry, the others 4.
        if (bitmap.header != Header::Core)
            bytes.append('\0');
    }
    return bytes;
}

} // namespace

QByteArray encode(const Bitmap& bitmap)
{
    const QByteArray header = infoHeader(bitmap);
    const QByteArray table = tables(bitmap);
    const qsizetype natural = 14 + header.size() + table.size();
    const quint32 offset = bitmap.pixelOffset.value_or(quint32(natural));
    // With 54 bytes of headers and an offset of 60, 6 zeros fill the gap. An offset below 54 is
    // still written as given, but the pixels then directly follow the tables.
    const qsizetype gap = qsizetype(offset) > natural ? qsizetype(offset) - natural : 0;

    QByteArray file("BM");
    file.reserve(natural + gap + bitmap.pixels.size());
    appendU32(file, quint32(natural + gap + bitmap.pixels.size()));
    appendU32(file, 0);
    appendU32(file, offset);
    file += header;
    file += table;
    file.append(gap, '\0');
    file += bitmap.pixels;
    return file;
}

QByteArray encodeInfo(const Bitmap& bitmap)
{
    return infoHeader(bitmap) + tables(bitmap) + bitmap.pixels;
}

QByteArray packRows(int bitCount, const QList<QList<quint32>>& rows)
{
    QByteArray bytes;
    for (const QList<quint32>& row : rows) {
        QByteArray line;
        if (bitCount < 8) {
            const int perByte = 8 / bitCount;
            line.fill('\0', (row.size() + perByte - 1) / perByte);
            for (qsizetype i = 0; i < row.size(); ++i) {
                // The first pixel takes the highest bits: at 4 bits the shifts are 4, then 0.
                // Values are not masked, so each must fit in bitCount bits or it could alter the
                // pixels before it.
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

Bitmap fromImage(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width();
    const int h = rgb.height();
    const int stride = (w * 3 + 3) & ~3;
    // The defaults already say 24 bits, uncompressed and no table, so only size and pixels are
    // set.
    Bitmap bitmap;
    bitmap.width = w;
    bitmap.height = h;
    bitmap.pixels.reserve(qsizetype(stride) * h);
    // The height stays positive, which means bottom-up rows, so the picture's last row goes first.
    for (int y = h - 1; y >= 0; --y) {
        const uchar* row = rgb.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            bitmap.pixels.append(char(row[3 * x + 2]));
            bitmap.pixels.append(char(row[3 * x + 1]));
            bitmap.pixels.append(char(row[3 * x]));
        }
        bitmap.pixels.append(stride - 3 * w, '\0');
    }
    return bitmap;
}

} // namespace formats::bmp
