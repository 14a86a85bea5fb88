#pragma once
// Weathered wood: a grain texture computed per device pixel from logical
// coordinates (so the 2x pictures show the same board, only sharper), boards
// filled with it and shaded at their rims, nails, cracks and worn paint.

#include <QColor>
#include <QImage>
#include <QPainterPath>

#include <cstdint>

class QPainter;

namespace artgen {

/// The colours and the scale of a kind of wood.
struct WoodTone {
    QColor dark;
    QColor light;
    double lineSpacing = 3.2; ///< distance between grain lines, logical units
    double weathering = 0.35; ///< how much grey, sun-bleached wood shows
    bool vertical = false; ///< grain running up and down instead of across
};

/// The weathered dark brown of the sign board and the planks.
WoodTone SignWood();

/// A texture of `tone` covering a canvas of `deviceSize`, for `scale`.
QImage WoodTexture(QSize deviceSize, int scale, const WoodTone& tone, std::uint32_t seed);

/// Fills `shape` with wood and shades it: a light rim on the upper left, a
/// dark one on the lower right and a darker edge all round.
void PaintBoard(QImage& canvas, int scale, const QPainterPath& shape, const WoodTone& tone, std::uint32_t seed);

/// A thin dark crack along the grain from `from`, `length` long (negative:
/// to the left), wandering a little; clipped to `shape`.
void PaintCrack(QPainter& painter, const QPainterPath& shape, QPointF from, double length, std::uint32_t seed);

/// A round nail head with its highlight and a small shadow.
void PaintNail(QPainter& painter, QPointF centre, double radius);

/// Fills `letters` in cream paint that has worn off here and there, over a
/// thin dark edge that lifts it off the wood.
void PaintWornLetters(QImage& canvas, int scale, const QPainterPath& letters, const QColor& paint, std::uint32_t seed);

} // namespace artgen
