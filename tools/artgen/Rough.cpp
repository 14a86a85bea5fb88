/*
 * Turns clean shapes and text into uneven, worn-looking outlines. Roughen flattens a path into
 * polygons, lets Resample place points along them and pushes each point along its normal by seeded
 * noise. TextInBox disturbs each letter's outline and then stretches the whole text to fill a box.
 * The displacements depend only on the inputs and the seed, so repeated calls give the same path.
 */
#include "Rough.h"

#include "Noise.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <vector>

namespace artgen {

namespace {

// Points along a closed polygon, `step` apart, each with its unit normal.
struct EdgePoint {
    QPointF at;
    QPointF normal;
    double along;
};

// Adds the start of each edge but not its end, which the next edge supplies. `along` runs on over
// the whole outline, so slow noise does not restart at corners.
std::vector<EdgePoint> Resample(const QPolygonF& polygon, double step)
{
    std::vector<EdgePoint> points;
    const int n = polygon.size();
    if (n < 3)
        return points;
    double travelled = 0.0;
    for (int i = 0; i < n; ++i) {
        const QPointF a = polygon[i];
        const QPointF b = polygon[(i + 1) % n];
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        // Repeated points, such as a closing point equal to the first, have no direction and would
        // divide by zero.
        if (length < 1e-9)
            continue;
        // The edge direction turned by a quarter: an edge running right gets (0, -1), which is up
        // on screen.
        const QPointF normal(d.y() / length, -d.x() / length);
        // Rounds up so gaps never exceed `step`: length 10 with step 4 gives three pieces of about
        // 3.33.
        const int pieces = std::max(1, static_cast<int>(std::ceil(length / step)));
        for (int k = 0; k < pieces; ++k) {
            const double t = static_cast<double>(k) / pieces;
            points.push_back({a + d * t, normal, travelled + length * t});
        }
        travelled += length;
    }
    return points;
}

} // namespace

QPainterPath Roughen(const QPainterPath& path, const Roughness& rough, std::uint32_t seed)
{
    QPainterPath result;
    result.setFillRule(path.fillRule());
    int subpath = 0;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        const std::vector<EdgePoint> points = Resample(polygon, rough.step);
        if (points.size() < 3)
            continue;
        // Gives each subpath its own row of noise, so a letter's hole does not copy the raggedness
        // of its outer edge.
        const auto id = static_cast<std::uint32_t>(subpath++);
        QPolygonF ragged;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const EdgePoint& p = points[i];
            // Slow waves plus a jagged part, so the edge looks chipped rather than wobbly.
            const double slow = ValueNoise(p.along / rough.wave, id * 7.0, seed) * 2.0 - 1.0;
            const double jag =
                Hash01(static_cast<std::int32_t>(i), static_cast<std::int32_t>(id), seed + 17) * 2.0 - 1.0;
            // The weights add up to 1, so no point moves further than the amplitude.
            const double push = rough.amplitude * (0.65 * slow + 0.35 * jag);
            ragged << p.at + p.normal * push;
        }
        ragged << ragged.first();
        result.addPolygon(ragged);
        result.closeSubpath();
    }
    return result;
}

QFont LetteringFont()
{
    static const char* const kFamilies[] = {"Nimbus Sans Narrow", "Liberation Sans Narrow", "Liberation Sans"};
    for (const char* family : kFamilies) {
        QFont font(QString::fromLatin1(family));
        font.setBold(true);
        font.setPixelSize(200);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(false);
        // Qt quietly substitutes another font for a missing one, so the family it really chose is
        // compared.
        if (QFontInfo(font).family().compare(QLatin1String(family), Qt::CaseInsensitive) == 0)
            return font;
    }
    std::fprintf(stderr, "artgen: warning: no narrow sans font found; the lettering will differ\n");
    QFont font;
    font.setBold(true);
    font.setPixelSize(200);
    font.setStretch(QFont::Condensed);
    return font;
}

QPainterPath TextInBox(const QString& text, const QFont& font, const QRectF& box, double jitter, std::uint32_t seed)
{
    const QFontMetricsF metrics(font);
    QPainterPath glyphs;
    // With winding fill, letters that overlap after tilting merge instead of cutting holes in each
    // other.
    glyphs.setFillRule(Qt::WindingFill);
    double x = 0.0;
    const double height = metrics.capHeight();
    for (int i = 0; i < text.size(); ++i) {
        const QString letter = text.mid(i, 1);
        QPainterPath glyph;
        glyph.addText(0, 0, font, letter);
        const QRectF bounds = glyph.boundingRect();
        // Tilt each letter about its own centre and let it hop off the baseline a little.
        const double tilt = (Hash01(i, 1, seed) * 2.0 - 1.0) * 1.6 * jitter;
        const double hop = (Hash01(i, 2, seed) * 2.0 - 1.0) * 0.035 * height * jitter;
        const double grow = 1.0 + (Hash01(i, 3, seed) * 2.0 - 1.0) * 0.03 * jitter;
        QTransform t;
        // These steps act on the glyph in reverse order: its centre goes to the origin, it is
        // stretched, tilted, then moved to its place.
        t.translate(x + bounds.center().x(), hop + bounds.center().y());
        t.rotate(tilt);
        t.scale(1.0, grow);
        t.translate(-bounds.center().x(), -bounds.center().y());
        glyphs.addPath(t.map(glyph));
        x += metrics.horizontalAdvance(letter);
    }
    const QRectF bounds = glyphs.boundingRect();
    QTransform fit;
    fit.translate(box.left(), box.top());
    // Width and height scale separately, so the ink fills the box exactly, whatever the font size.
    // The text needs visible ink, since its bounds are the divisors.
    fit.scale(box.width() / bounds.width(), box.height() / bounds.height());
    fit.translate(-bounds.left(), -bounds.top());
    QPainterPath fitted = fit.map(glyphs);
    fitted.setFillRule(Qt::WindingFill);
    return fitted;
}

} // namespace artgen
