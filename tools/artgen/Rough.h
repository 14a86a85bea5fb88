#pragma once
// Hand-made edges: outlines pushed in and out by seeded noise, and lettering
// whose glyphs stand slightly askew, stretched into the box a picture gives it.

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace artgen {

/// How ragged an outline becomes.
struct Roughness {
    double amplitude = 0.6; ///< largest push in or out, logical units
    double step = 1.2; ///< spacing of the outline points, logical units
    double wave = 6.0; ///< length of the slow waves along the edge
};

/// The outline of `path` with every edge made ragged; the fill rule is kept.
QPainterPath Roughen(const QPainterPath& path, const Roughness& rough, std::uint32_t seed);

/// The bold condensed sans face the lettering is cut from. Prefers the URW
/// narrow face, then the Liberation ones; warns when none is installed.
QFont LetteringFont();

/// The outline of `text` in `font`, each glyph nudged and tilted a little by
/// `jitter` (0 = none, 1 = about a degree and a few percent of its height),
/// then stretched so its outline fills `box` exactly.
QPainterPath TextInBox(const QString& text, const QFont& font, const QRectF& box, double jitter, std::uint32_t seed);

} // namespace artgen
