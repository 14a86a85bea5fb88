/*
 * Builds finished button, heading and title pictures from seeded outlines. A button's outline is
 * roughened, then filled with wood, cracks, nails and letters on a separate layer, which OnWhite
 * finally places on a white canvas. Headings and the title skip the layer and paint their letters
 * straight onto white. Positions are in logical units and scale turns them into device pixels.
 * Steps mostly take the caller's seed plus a fixed offset, so one step can be changed without
 * reshuffling the random values of the others.
 */
#include "Signs.h"

#include "Noise.h"
#include "Raster.h"
#include "Rough.h"
#include "Wood.h"

#include <QPainter>

#include <cmath>

namespace artgen {

namespace {

// Logical units; OnWhite multiplies it by the scale because it draws in device pixels, so at scale
// 2 the layer moves 4 pixels.
constexpr double kPressShift = 2.0;
constexpr double kPressDarken = 0.84;

// An edge from a to b with the odd chip bitten out of it.
void ChippedEdge(QPolygonF& outline, QPointF a, QPointF b, Dice& dice, double chipChance, double chipDepth)
{
    // The end point b is left out, since the next edge starts with it. An edge shorter than 4
    // units has no pieces and adds nothing.
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    // The direction turned by a quarter. With y pointing down this faces into the shape only when
    // the outline runs clockwise: a top edge going right, (1, 0), gives (0, 1), which is down.
    const QPointF inward(-d.y() / length, d.x() / length);
    const int pieces = static_cast<int>(length / 4.0);
    for (int i = 0; i < pieces; ++i) {
        const double t = static_cast<double>(i) / pieces;
        outline << a + d * t;
        // Chips keep clear of the corners. The sign's top edge is about 166.5 long, so it has 41
        // pieces and only points 2 to 38 can be chipped.
        if (i > 1 && i < pieces - 2 && dice.Next() < chipChance) {
            const double depth = dice.Between(0.4, 1.0) * chipDepth;
            outline << a + d * (t + 0.4 / pieces) + inward * depth;
        }
    }
}

// The four edges must stay in clockwise order for the chips to cut inward. They share one Dice, so
// altering the chip chance of one edge also changes the edges after it.
QPainterPath SignShape(std::uint32_t seed)
{
    Dice dice(seed);
    // Corners a little off square, as a board cut by hand.
    const QPointF topLeft(16.0, 8.5), topRight(182.5, 7.5), bottomRight(181.5, 120.5), bottomLeft(16.5, 122.0);
    QPolygonF outline;
    ChippedEdge(outline, topLeft, topRight, dice, 0.10, 2.5);
    ChippedEdge(outline, topRight, bottomRight, dice, 0.12, 2.5);
    ChippedEdge(outline, bottomRight, bottomLeft, dice, 0.10, 2.5);
    ChippedEdge(outline, bottomLeft, topLeft, dice, 0.12, 2.5);
    QPainterPath shape;
    shape.addPolygon(outline);
    shape.closeSubpath();
    return Roughen(shape, {0.8, 1.3, 5.0}, seed + 1);
}

// One splintered end of a plank, from its top corner to its bottom corner.
// `outward` is +1 at the right end and -1 at the left; returns the tip of the
// split, where a crack runs on into the board.
QPointF SplinteredEnd(QPolygonF& outline, double endX, double top, double bottom, double outward, Dice& dice)
{
    const int teeth = 7;
    const int split = 2 + static_cast<int>(dice.Next() * 3.0); // a tooth in the middle part
    QPointF tip;
    for (int i = 0; i <= teeth; ++i) {
        const double t = static_cast<double>(i) / teeth;
        // The right end runs down and the left end runs up, which keeps the whole plank outline
        // clockwise.
        const double y = outward > 0 ? top + (bottom - top) * t : bottom - (bottom - top) * t;
        const double bite = (i == 0 || i == teeth) ? dice.Between(2.0, 5.0) : dice.Between(0.0, 6.0);
        outline << QPointF(endX - outward * bite, y);
        if (i == split) {
            // A deep, narrow split along the grain.
            const double depth = dice.Between(11.0, 16.0);
            // The split opens and closes within 2.4 units of y. Teeth are about 6 units apart on
            // these planks (41.5 / 7), so the outline is back at the end before the next tooth.
            const double dy = outward > 0 ? 1.2 : -1.2;
            tip = QPointF(endX - outward * depth, y + dy);
            outline << tip << QPointF(endX - outward * dice.Between(0.0, 2.0), y + 2.0 * dy);
        }
    }
    return tip;
}

// The plank's outline with the tips of its two splits, from which PlankButton continues the
// cracks. The tips are taken before roughening, so the final edge can lie slightly off them.
struct PlankOutline {
    QPainterPath shape;
    QPointF leftSplit;
    QPointF rightSplit;
};

// Walks the outline clockwise: top edge, right end, bottom edge, left end. The long edges stop 6
// units short of the ends because a corner can be bitten back by up to 5. The sine runs over
// almost half a wave, so top and bottom draw together by about 1.1 units in the middle and hardly
// at all near the ends.
PlankOutline PlankShape(const QRectF& body, std::uint32_t seed)
{
    Dice dice(seed);
    QPolygonF outline;
    PlankOutline plank;
    const double top = body.top();
    const double bottom = body.bottom();
    // Top edge, left to right, with a faint sag.
    for (double x = body.left() + 6.0; x < body.right() - 6.0; x += 5.0)
        outline << QPointF(x, top + 0.6 * std::sin((x - body.left()) / body.width() * 3.1));
    plank.rightSplit = SplinteredEnd(outline, body.right(), top, bottom, +1.0, dice);
    for (double x = body.right() - 6.0; x > body.left() + 6.0; x -= 5.0)
        outline << QPointF(x, bottom - 0.5 * std::sin((x - body.left()) / body.width() * 3.1));
    plank.leftSplit = SplinteredEnd(outline, body.left(), top, bottom, -1.0, dice);
    QPainterPath shape;
    shape.addPolygon(outline);
    shape.closeSubpath();
    plank.shape = Roughen(shape, {0.55, 1.1, 4.0}, seed + 1);
    return plank;
}

// Letters of cap height `height`, as wide as the face draws them (but no
// wider than `maxWidth`), centred on `centre`.
QPainterPath LettersAt(const QString& text, QPointF centre, double height, double maxWidth, double stretch,
                       std::uint32_t seed)
{
    const QFont font = LetteringFont();
    QPainterPath probe;
    probe.addText(0, 0, font, text);
    const QRectF bounds = probe.boundingRect();
    // The width follows the proportions of the text's outline, and the cap squeezes the letters
    // without lowering them. An outline of 100 x 50 at height 62 and stretch 1.25 would be 155
    // wide, but the sign limits it to 128.
    const double width = std::min(maxWidth, bounds.width() / bounds.height() * height * stretch);
    const QRectF box(centre.x() - width / 2.0, centre.y() - height / 2.0, width, height);
    return Roughen(TextInBox(text, font, box, 1.0, seed), {0.45, 0.9, 3.0}, seed + 2);
}

// Puts a button's layer on white: with its shadow when released, moved and
// darker without one when pressed.
QImage OnWhite(const QImage& layer, QSize logical, int scale, const QPainterPath& shadowShape, QPointF shadowOffset,
               double shadowBlur, Press press)
{
    QImage canvas = WhiteCanvas(logical, scale);
    // The shadow goes down before the layer so that it lies beneath the board. Each temporary
    // painter ends with its statement, which frees the canvas before it is returned.
    if (press == Press::Released) {
        PaintSoftShadow(canvas, scale, shadowShape, shadowOffset, shadowBlur, QColor(40, 40, 40, 140));
        QPainter(&canvas).drawImage(0, 0, layer);
    } else {
        // Darkening works on a copy, as the caller's layer is const.
        QImage pressed = layer;
        Darken(pressed, kPressDarken);
        QPainter(&canvas).drawImage(QPointF(kPressShift * scale, kPressShift * scale), pressed);
    }
    return canvas;
}

} // namespace

// The board ends near x 182 and y 122 of the 200 x 130 picture, leaving room for the shadow or the
// pressed shift.
QImage SignBoard(const QString& text, int scale, Press press, std::uint32_t seed)
{
    const QSize logical(200, 130);
    const QPainterPath shape = SignShape(seed);
    QImage layer = ClearLayer(WhiteCanvas(logical, scale));
    PaintBoard(layer, scale, shape, SignWood(), seed + 10);
    {
        // The painter lives in its own block because PaintWornLetters opens another on the same
        // layer, and Qt allows one active painter per image.
        QPainter p;
        BeginLogical(p, layer, scale);
        Dice dice(seed + 20);
        PaintCrack(p, shape, QPointF(17.0, 38.0), dice.Between(25.0, 40.0), seed + 21);
        PaintCrack(p, shape, QPointF(181.0, 95.0), -dice.Between(20.0, 34.0), seed + 22);
        for (QPointF nail : {QPointF(27.0, 19.0), QPointF(171.5, 18.5), QPointF(171.0, 109.5), QPointF(27.5, 110.5)})
            PaintNail(p, nail + QPointF(dice.Between(-1.0, 1.0), dice.Between(-1.0, 1.0)), 3.1);
    }
    const QPainterPath letters = LettersAt(text, QPointF(99.0, 65.0), 62.0, 128.0, 1.25, seed + 30);
    PaintWornLetters(layer, scale, letters, QColor::fromRgb(kCream), seed + 31);
    return OnWhite(layer, logical, scale, shape, QPointF(4.2, 5.6), 2.0, press);
}

QImage PlankButton(Plank plank, const QString& text, int scale, Press press, std::uint32_t seed)
{
    const bool isShort = plank == Plank::Short;
    const QSize logical(isShort ? 170 : 255, 50);
    const QRectF body = isShort ? QRectF(15.6, 1.5, 142.6, 41.5) : QRectF(7.3, 1.5, 240.2, 42.5);
    const PlankOutline outline = PlankShape(body, seed);
    QImage layer = ClearLayer(WhiteCanvas(logical, scale));
    WoodTone tone = SignWood();
    tone.lineSpacing = 2.8;
    PaintBoard(layer, scale, outline.shape, tone, seed + 10);
    {
        QPainter p;
        BeginLogical(p, layer, scale);
        Dice dice(seed + 20);
        // Each crack carries on from the tip of a split towards the middle, hence the negative
        // length at the right end.
        PaintCrack(p, outline.shape, outline.rightSplit, -dice.Between(12.0, 30.0), seed + 21);
        PaintCrack(p, outline.shape, outline.leftSplit, dice.Between(12.0, 30.0), seed + 22);
        // A nail at each end, where the plank was fixed.
        PaintNail(p, QPointF(body.left() + 10.0, body.center().y() + dice.Between(-3.0, 3.0)), 2.3);
        PaintNail(p, QPointF(body.right() - 10.0, body.center().y() + dice.Between(-3.0, 3.0)), 2.3);
    }
    // Taking 44 off the width keeps at least 22 units free at each end, past the nails, whose
    // centres sit 10 units in. The short plank leaves 142.6 - 44 = 98.6 for its text.
    const QPainterPath letters = LettersAt(text, QPointF(body.center().x(), body.center().y() + 0.5), 23.0,
                                           body.width() - 44.0, 1.05, seed + 30);
    PaintWornLetters(layer, scale, letters, QColor::fromRgb(kCream), seed + 31);
    return OnWhite(layer, logical, scale, outline.shape, QPointF(2.2, isShort ? 3.6 : 4.2), 1.5, press);
}

namespace {

// Brown letters with a faint grain of their own, as if painted with a dry brush.
void PaintBrownLetters(QImage& canvas, int scale, const QPainterPath& letters, QRgb brown, std::uint32_t seed)
{
    QImage texture(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    const QColor base = QColor::fromRgb(brown);
    for (int py = 0; py < texture.height(); ++py) {
        auto* row = reinterpret_cast<QRgb*>(texture.scanLine(py));
        for (int px = 0; px < texture.width(); ++px) {
            const double u = (px + 0.5) / scale;
            const double v = (py + 0.5) / scale;
            // The noise changes quickly across u and slowly along v, so the streaks run up and
            // down. The factor starts at 0.85 and can pass 1, hence the cap at 255 on each
            // channel.
            const double streak = Fbm(u * 0.8, v * 0.12, seed, 3);
            const double f = 0.85 + 0.3 * streak;
            row[px] =
                qRgb(std::min(255, static_cast<int>(base.red() * f)), std::min(255, static_cast<int>(base.green() * f)),
                     std::min(255, static_cast<int>(base.blue() * f)));
        }
    }
    QBrush brush(texture);
    // Shrinks the texture by the scale that the logical painter applies, so one texel lands on one
    // device pixel and the streaks stay sharp.
    brush.setTransform(QTransform::fromScale(1.0 / scale, 1.0 / scale));
    QPainter p;
    BeginLogical(p, canvas, scale);
    p.fillPath(letters, brush);
}

} // namespace

QImage Heading(QSize size, const QString& text, const QRectF& box, int scale, std::uint32_t seed)
{
    const Roughness rough{0.5, 0.9, 3.0};
    // Roughening can push an edge out by the amplitude, so the letters are first fitted to a box
    // that much smaller on every side. A box 10 units wide gets letters 9 wide, and the ragged
    // edge stays inside it.
    const QRectF inner = box.adjusted(rough.amplitude, rough.amplitude, -rough.amplitude, -rough.amplitude);
    const QPainterPath letters = Roughen(TextInBox(text, LetteringFont(), inner, 1.0, seed), rough, seed + 1);
    QImage canvas = WhiteCanvas(size, scale);
    PaintBrownLetters(canvas, scale, letters, kHeadingBrown, seed + 2);
    return canvas;
}

QImage Title(const QString& text, int scale, std::uint32_t seed)
{
    const Roughness rough{1.3, 1.4, 5.0};
    // Unlike in Heading, the box is not shrunk first, so ragged edges may reach up to 1.3 units
    // beyond it.
    const QRectF box(37.6, 24.6, 316.5, 132.0);
    const QPainterPath letters = Roughen(TextInBox(text, LetteringFont(), box, 1.0, seed), rough, seed + 1);
    QImage canvas = WhiteCanvas(QSize(400, 200), scale);
    PaintSoftShadow(canvas, scale, letters, QPointF(6.0, 6.5), 2.2, QColor(60, 60, 60, 150));
    PaintBrownLetters(canvas, scale, letters, kTitleBrown, seed + 2);
    return canvas;
}

} // namespace artgen
