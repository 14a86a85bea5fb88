/*
 * Prepares 32-bit images for drawing, softens them, and turns finished pictures into the bytes of
 * their files. The canvas functions make premultiplied images at device size, and BeginLogical
 * lets a painter work on them in logical units. PaintSoftShadow joins these steps with Blur to lay
 * a softened shape on a target. The encoders only return bytes, which WriteOrDie puts on disk.
 * Pixel loops cast rows to QRgb, so an image passed to Blur must hold four bytes a pixel.
 */
#include "Raster.h"

#include "formats/Bmp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace artgen {

QImage WhiteCanvas(QSize logical, int scale)
{
    QImage image(logical * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents until it is filled.
    image.fill(Qt::white);
    return image;
}

QImage ClearLayer(const QImage& like)
{
    QImage layer(like.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

void BeginLogical(QPainter& painter, QImage& image, int scale)
{
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // At scale 2 the logical point (10, 5) lands on device pixel position (20, 10).
    painter.scale(scale, scale);
}

namespace {

// One running-sum box blur along a line of pixels (a row or a column).
void BoxPass(std::vector<std::array<int, 4>>& line, int radius)
{
    const int n = static_cast<int>(line.size());
    // Results go to a second buffer because the sum later subtracts original values that lie
    // behind the current pixel.
    std::vector<std::array<int, 4>> out(line.size());
    std::array<long, 4> sum{};
    const int window = 2 * radius + 1;
    for (int i = -radius; i <= radius; ++i) {
        if (i >= 0 && i < n) {
            for (int c = 0; c < 4; ++c)
                sum[c] += line[i][c];
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 4; ++c)
            out[i][c] = static_cast<int>(sum[c] / window);
        const int add = i + radius + 1;
        const int drop = i - radius;
        if (add < n) {
            for (int c = 0; c < 4; ++c)
                sum[c] += line[add][c];
        }
        if (drop >= 0) {
            for (int c = 0; c < 4; ++c)
                sum[c] -= line[drop][c];
        }
    }
    line.swap(out);
}

} // namespace

void Blur(QImage& image, double radius)
{
    // Three box passes of radius r approximate a Gaussian of sigma ~ r.
    const int r = std::max(1, static_cast<int>(std::lround(radius)));
    const int w = image.width();
    const int h = image.height();
    std::vector<std::array<int, 4>> line;
    line.resize(w);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = {qAlpha(row[x]), qRed(row[x]), qGreen(row[x]), qBlue(row[x])};
        for (int pass = 0; pass < 3; ++pass)
            BoxPass(line, r);
        for (int x = 0; x < w; ++x)
            row[x] = qRgba(line[x][1], line[x][2], line[x][3], line[x][0]);
    }
    // The columns are blurred from the rows already blurred above; the two directions together
    // spread each pixel over an area.
    line.resize(h);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const QRgb p = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
            line[y] = {qAlpha(p), qRed(p), qGreen(p), qBlue(p)};
        }
        for (int pass = 0; pass < 3; ++pass)
            BoxPass(line, r);
        for (int y = 0; y < h; ++y)
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgba(line[y][1], line[y][2], line[y][3], line[y][0]);
    }
}

void PaintSoftShadow(QImage& target, int scale, const QPainterPath& shape, QPointF offset, double radius,
                     const QColor& colour)
{
    QImage layer = ClearLayer(target);
    {
        QPainter p;
        BeginLogical(p, layer, scale);
        p.translate(offset);
        p.fillPath(shape, colour);
    }
    // Converts logical units to device pixels and halves them: radius 6 at scale 2 blurs with 6
    // pixels.
    Blur(layer, radius * scale / 2.0);
    QPainter p(&target);
    // The layer already has the target's device size, so this painter is left unscaled.
    p.drawImage(0, 0, layer);
}

void Darken(QImage& image, double factor)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            row[x] = qRgba(static_cast<int>(qRed(p) * factor), static_cast<int>(qGreen(p) * factor),
                           static_cast<int>(qBlue(p) * factor), qAlpha(p));
        }
    }
}

QByteArray EncodeBmp(const QImage& picture)
{
    return formats::bmp::encode(formats::bmp::fromImage(picture));
}

QByteArray EncodePixels(const QImage& picture)
{
    // Both loops stop at the first pixel that is not fully opaque, as one is enough to keep the
    // alpha format.
    bool opaque = true;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height() && opaque; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width() && opaque; ++x)
            opaque = qAlpha(row[x]) == 255;
    }
    // An opaque picture as its bitmap file holds it, so the two show the
    // same pixels.
    const QImage pixels =
        opaque ? picture.convertToFormat(QImage::Format_RGB888).convertToFormat(QImage::Format_RGB32) : argb;
    QByteArray out("PIX1");
    formats::bmp::appendU32(out, static_cast<std::uint32_t>(pixels.width()));
    formats::bmp::appendU32(out, static_cast<std::uint32_t>(pixels.height()));
    formats::bmp::appendU32(out, static_cast<std::uint32_t>(pixels.format()));
    for (int y = 0; y < pixels.height(); ++y)
        out.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width() * 4);
    return out;
}

QByteArray EncodeIcon16(const std::array<QRgb, 16>& palette, const std::array<std::uint8_t, 32 * 32>& pixels,
                        const std::array<bool, 32 * 32>& transparent)
{
    using formats::bmp::appendU16;
    using formats::bmp::appendU32;
    constexpr int kSize = 32;

    // The picture, a bitmap without its file header: its height counts the
    // colour rows and the mask rows.
    formats::bmp::Bitmap picture;
    picture.width = kSize;
    picture.height = 2 * kSize;
    picture.bitCount = 4;
    picture.colorsUsed = 16;
    picture.colors = QList<QRgb>(palette.begin(), palette.end());
    picture.pixelsPerMetre = 0;
    // 4 bits per pixel, rows already a multiple of 4 bytes.
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; x += 2) {
            const int i = y * kSize + x;
            // Transparent pixels hold colour 0 (black), so AND-then-XOR leaves the desktop as it is.
            const int left = transparent[i] ? 0 : pixels[i] & 0x0f;
            const int right = transparent[i + 1] ? 0 : pixels[i + 1] & 0x0f;
            picture.pixels.append(static_cast<char>(left << 4 | right));
        }
    }
    // The mask: 1 bit per pixel, 4 bytes a row.
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; x += 8) {
            int bits = 0;
            // The leftmost of eight pixels ends up in the highest bit: if only that one is
            // transparent, the byte is 0x80.
            for (int b = 0; b < 8; ++b)
                bits = bits << 1 | (transparent[y * kSize + x + b] ? 1 : 0);
            picture.pixels.append(static_cast<char>(bits));
        }
    }
    // Encoded before the directory is written, because the entry must state its length in bytes.
    const QByteArray stored = formats::bmp::encodeInfo(picture);

    QByteArray out;
    // Icon directory: reserved, type 1 (icon), one picture.
    appendU16(out, 0);
    appendU16(out, 1);
    appendU16(out, 1);
    // Its entry: 32 x 32, 16 colours, 1 plane, 4 bits, size, offset.
    out.append(static_cast<char>(kSize));
    out.append(static_cast<char>(kSize));
    out.append(static_cast<char>(16));
    out.append('\0');
    appendU16(out, 1);
    appendU16(out, 4);
    appendU32(out, static_cast<quint32>(stored.size()));
    // The picture follows the 6-byte directory and its single 16-byte entry, so it starts at byte
    // 22.
    appendU32(out, 6 + 16);
    return out + stored;
}

void WriteOrDie(const QString& path, const QByteArray& bytes)
{
    // The result is not checked here, because a folder that could not be made causes the open
    // below to fail.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too, not only a refused open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "artgen: cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        std::exit(1);
    }
}

} // namespace artgen
