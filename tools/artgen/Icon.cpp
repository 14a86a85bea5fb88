/*
 * Draws the icon in a 32-unit square with QPainter and, for the icon file, reduces a 32 x 32
 * rendering to sixteen fixed colours and a one-bit mask. IconFile calls IconPicture, picks a mask
 * bit and the nearest palette index for each pixel, and passes both arrays to EncodeIcon16. The
 * order of painting matters, because later shapes cover earlier ones.
 */
#include "Icon.h"

#include "Raster.h"
#include "Signs.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <limits>

namespace artgen {

namespace {

// The sixteen colours of the small icon, chosen for its design.
constexpr std::array<QRgb, 16> kIconPalette = {0xff000000, 0xff2a1709, 0xff4a2c14, 0xff6e4424, 0xff8f6037, 0xffdbdac5,
                                               0xffa9a690, 0xffe6be45, 0xff9a7016, 0xff8a8580, 0xffc8c4bc, 0xffffffff,
                                               0xff5a361a, 0xff3a2210, 0xffb08050, 0xff7a7060};

} // namespace

QImage IconPicture(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Coordinates and pen widths below are in the 32-unit design; at size 16 the 2.4-unit rope is
    // 1.2 pixels wide.
    p.scale(size / 32.0, size / 32.0);

    // The rope from the nail to the board's top corners.
    QPainterPath rope(QPointF(7.0, 13.0));
    rope.lineTo(16.0, 3.2);
    rope.lineTo(25.0, 13.0);
    p.strokePath(rope, QPen(QColor(0x9a, 0x70, 0x16), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The narrower bright stroke lies on the dark one and leaves (2.4 - 1.3) / 2 = 0.55 units of
    // dark edge on each side.
    p.strokePath(rope, QPen(QColor(0xe6, 0xbe, 0x45), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setPen(QPen(QColor(0x3a, 0x22, 0x10), 0.8));
    p.setBrush(QColor(0x8a, 0x85, 0x80));
    p.drawEllipse(QPointF(16.0, 3.0), 1.7, 1.7);

    // The board: dark wood with a few grain lines and a dark rim.
    const QRectF board(2.0, 11.5, 28.0, 18.5);
    QLinearGradient wood(board.topLeft(), board.bottomLeft());
    wood.setColorAt(0.0, QColor(0x8f, 0x60, 0x37));
    wood.setColorAt(0.45, QColor(0x6e, 0x44, 0x24));
    wood.setColorAt(1.0, QColor(0x4a, 0x2c, 0x14));
    p.setPen(QPen(QColor(0x2a, 0x17, 0x09), 1.2));
    p.setBrush(wood);
    // The board begins at y = 11.5 and the rope ends at y = 13, so painting the board second hides
    // the rope's ends.
    p.drawRoundedRect(board, 2.0, 2.0);
    p.setPen(QPen(QColor(0x3a, 0x22, 0x10, 170), 0.6));
    for (double y : {15.0, 19.5, 25.5}) {
        QPainterPath grain(QPointF(3.5, y));
        grain.cubicTo(10.0, y - 0.8, 20.0, y + 0.9, 28.5, y - 0.2);
        p.drawPath(grain);
    }
    // Nails at the rope's ends.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0xc4, 0xbc));
    p.drawEllipse(QPointF(6.8, 14.2), 1.2, 1.2);
    p.drawEllipse(QPointF(25.2, 14.2), 1.2, 1.2);

    // The cream V, with a dark edge so it reads at 16 pixels.
    QPainterPath v;
    v.moveTo(9.5, 15.0);
    v.lineTo(13.3, 15.0);
    v.lineTo(16.0, 23.5);
    v.lineTo(18.7, 15.0);
    v.lineTo(22.5, 15.0);
    v.lineTo(17.8, 27.6);
    v.lineTo(14.2, 27.6);
    v.closeSubpath();
    p.setPen(QPen(QColor(0x2a, 0x17, 0x09), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor::fromRgb(kCream));
    p.drawPath(v);
    return image;
}

QByteArray IconFile()
{
    // The blend over white below multiplies by alpha itself, so it needs colours that are not
    // premultiplied; otherwise edge pixels would be darkened twice.
    const QImage picture = IconPicture(32).convertToFormat(QImage::Format_ARGB32);
    std::array<std::uint8_t, 32 * 32> pixels{};
    std::array<bool, 32 * 32> transparent{};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb c = picture.pixel(x, y);
            const int i = y * 32 + x;
            // The mask has no partial coverage: alpha 127 becomes transparent, 128 opaque.
            transparent[i] = qAlpha(c) < 128;
            // Half-covered edge pixels take their colour as if over white.
            const int a = qAlpha(c);
            // A red of 0 at alpha 128 gives (0 + 255 * 127) / 255 = 127.
            const int r = (qRed(c) * a + 255 * (255 - a)) / 255;
            const int g = (qGreen(c) * a + 255 * (255 - a)) / 255;
            const int b = (qBlue(c) * a + 255 * (255 - a)) / 255;
            int best = 0;
            int bestDistance = std::numeric_limits<int>::max();
            for (int k = 0; k < 16; ++k) {
                const QRgb e = kIconPalette[k];
                const int d =
                    (qRed(e) - r) * (qRed(e) - r) + (qGreen(e) - g) * (qGreen(e) - g) + (qBlue(e) - b) * (qBlue(e) - b);
                // On a tie the lower index stays. Transparent pixels get an index too, but
                // EncodeIcon16 stores 0 for them.
                if (d < bestDistance) {
                    bestDistance = d;
                    best = k;
                }
            }
            pixels[i] = static_cast<std::uint8_t>(best);
        }
    }
    return EncodeIcon16(kIconPalette, pixels, transparent);
}

} // namespace artgen
