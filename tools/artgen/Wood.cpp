/*
 * Computes noise textures pixel by pixel and paints boards and letters through them, with cracks
 * and nails drawn as plain vector shapes. Noise is sampled in logical units, so the pattern keeps
 * its place at every scale. PaintBoard and PaintWornLetters open their own painter on the canvas,
 * so the caller must have none active on it. PaintCrack and PaintNail instead borrow a painter
 * already set to logical units and restore its state.
 */
#include "Wood.h"

#include "Noise.h"
#include "Raster.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

namespace {

double SmoothStep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Expects t from 0 to 1, as nothing is clamped here; the result is opaque. Red 58 and 134 at t =
// 0.5 give 96.
QRgb Mix(const QColor& a, const QColor& b, double t)
{
    return qRgb(static_cast<int>(std::lround(a.red() + (b.red() - a.red()) * t)),
                static_cast<int>(std::lround(a.green() + (b.green() - a.green()) * t)),
                static_cast<int>(std::lround(a.blue() + (b.blue() - a.blue()) * t)));
}

// Undoes the painter's logical scaling, so each texel covers exactly one device pixel.
QBrush DeviceBrush(const QImage& texture, int scale)
{
    QBrush brush(texture);
    brush.setTransform(QTransform::fromScale(1.0 / scale, 1.0 / scale));
    return brush;
}

} // namespace

WoodTone SignWood()
{
    return {QColor(0x3a, 0x22, 0x10), QColor(0x86, 0x5a, 0x32), 3.4, 0.35, false};
}

QImage WoodTexture(QSize deviceSize, int scale, const WoodTone& tone, std::uint32_t seed)
{
    QImage texture(deviceSize, QImage::Format_ARGB32_Premultiplied);
    const QColor bleached(0x8d, 0x80, 0x70);
    for (int py = 0; py < deviceSize.height(); ++py) {
        auto* row = reinterpret_cast<QRgb*>(texture.scanLine(py));
        for (int px = 0; px < deviceSize.width(); ++px) {
            double u = (px + 0.5) / scale; // along the grain
            double v = (py + 0.5) / scale; // across it
            if (tone.vertical)
                std::swap(u, v);
            // Grain lines that meander slowly, as in a sawn board.
            const double warp = 9.0 * Fbm(u * 0.012, v * 0.05, seed, 3) + 1.5 * std::sin(u * 0.03 + v * 0.02);
            const double phase = (v + warp) / tone.lineSpacing;
            // The fourth power narrows the peaks into thin lines: halfway up the wave the value is
            // only 0.0625.
            const double line = std::pow(0.5 + 0.5 * std::sin(phase * 2.0 * std::numbers::pi), 4.0);
            // Fibres: fine streaks stretched along the grain.
            const double fibre = Fbm(u * 0.06, v * 0.9, seed + 7, 3);
            // Larger t is lighter wood. With fibre at 0.5, t is 0.55 between grain lines and 0.2
            // on the crest of one.
            double t = 0.25 + 0.6 * fibre - 0.35 * line;
            t = std::clamp(t, 0.0, 1.0);
            QColor base = QColor::fromRgb(Mix(tone.dark, tone.light, t));
            // Sun-bleached, grey patches.
            const double weather = SmoothStep(0.52, 0.78, Fbm(u * 0.025, v * 0.07, seed + 13, 4)) * tone.weathering;
            row[px] = Mix(base, bleached, weather * (0.6 + 0.4 * fibre));
        }
    }
    return texture;
}

void PaintBoard(QImage& canvas, int scale, const QPainterPath& shape, const WoodTone& tone, std::uint32_t seed)
{
    const QImage texture = WoodTexture(canvas.size(), scale, tone, seed);
    QPainter p;
    BeginLogical(p, canvas, scale);
    p.fillPath(shape, DeviceBrush(texture, scale));
    // The clip hides the outer half of the edge stroke, leaving 1.2 of its 2.4 units. It also
    // makes the shifted strokes one-sided: moved up and left, the outline stays visible only along
    // the lower right, and moved the other way only along the upper left.
    p.setClipPath(shape);
    p.setBrush(Qt::NoBrush);
    // A dark edge all round, wider on the lower right where the light does not reach.
    p.strokePath(shape, QPen(QColor(20, 10, 2, 150), 2.4));
    p.strokePath(shape.translated(-1.6, -1.6), QPen(QColor(15, 8, 0, 120), 2.4));
    // Light catching the upper-left rim.
    p.strokePath(shape.translated(1.4, 1.4), QPen(QColor(255, 225, 180, 70), 1.6));
}

void PaintCrack(QPainter& painter, const QPainterPath& shape, QPointF from, double length, std::uint32_t seed)
{
    painter.save();
    painter.setClipPath(shape);
    QPainterPath crack(from);
    // At least three pieces, so even a short crack bends. A length of -20 gives 6 pieces running
    // left.
    const int pieces = std::max(3, static_cast<int>(std::abs(length) / 3.0));
    for (int i = 1; i <= pieces; ++i) {
        const double t = static_cast<double>(i) / pieces;
        // The offset is measured from the starting height, not added up, so the crack cannot drift
        // away; its possible swing grows from about 0.4 to 1.4 units.
        const double wander = (ValueNoise(i * 0.7, 0.0, seed) - 0.5) * 2.0 * (0.4 + t);
        crack.lineTo(from.x() + length * t, from.y() + wander);
    }
    // Wide and faint first, then the dark split itself, narrowing towards its end.
    painter.strokePath(crack, QPen(QColor(255, 220, 170, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
    QPen pen(QColor(12, 6, 0, 210), 1.1, Qt::SolidLine, Qt::RoundCap);
    painter.strokePath(crack, pen);
    painter.restore();
}

void PaintNail(QPainter& painter, QPointF centre, double radius)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawEllipse(centre + QPointF(0.7, 0.8), radius * 1.05, radius * 1.05);
    // The highlight sits up and left of the centre, opposite the shadow. The far rim is about 1.5
    // radii from it, beyond the gradient's 1.4, so it gets the darkest colour.
    QRadialGradient head(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.4);
    head.setColorAt(0.0, QColor(0xd8, 0xd4, 0xcc));
    head.setColorAt(0.45, QColor(0x86, 0x80, 0x78));
    head.setColorAt(1.0, QColor(0x33, 0x30, 0x2c));
    painter.setBrush(head);
    painter.setPen(QPen(QColor(0x22, 0x1e, 0x1a), radius * 0.22));
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void PaintWornLetters(QImage& canvas, int scale, const QPainterPath& letters, const QColor& paint, std::uint32_t seed)
{
    // Paint texture: cream with the odd fleck and scuff where the wood shows.
    QImage texture(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    for (int py = 0; py < texture.height(); ++py) {
        auto* row = reinterpret_cast<QRgb*>(texture.scanLine(py));
        for (int px = 0; px < texture.width(); ++px) {
            const double u = (px + 0.5) / scale;
            const double v = (py + 0.5) / scale;
            const double scuff = Fbm(u * 0.35, v * 0.2, seed, 3);
            // Truncating to whole cells makes each fleck a square of about 0.67 logical units
            // instead of a single pixel.
            const double fleck = Hash01(static_cast<int>(u * 1.5), static_cast<int>(v * 1.5), seed + 3);
            double cover = 1.0 - SmoothStep(0.62, 0.74, scuff);
            if (fleck > 0.985)
                cover *= 0.25;
            const double shade = 0.93 + 0.07 * Fbm(u * 0.5, v * 0.5, seed + 5, 2);
            // Worn paint never vanishes entirely: alpha falls from 255 to 89 where cover is 0, and
            // a fleck in sound paint gets 131.
            const int a = static_cast<int>(std::lround(255 * (0.35 + 0.65 * cover)));
            // The format stores premultiplied colour, so each channel is scaled by alpha as well
            // as by shade.
            const auto c = [&](int channel) { return static_cast<int>(std::lround(channel * shade * a / 255.0)); };
            row[px] = qRgba(c(paint.red()), c(paint.green()), c(paint.blue()), a);
        }
    }
    // Laid down before the letters, so it also shows through where the paint is thin.
    PaintSoftShadow(canvas, scale, letters, QPointF(0.9, 1.1), 1.0, QColor(10, 5, 0, 190));
    QPainter p;
    BeginLogical(p, canvas, scale);
    p.fillPath(letters, DeviceBrush(texture, scale));
}

} // namespace artgen
