/*
 * Paints the scene once, in the constructor, as a stack of full-size layers, then serves any stage
 * of it by blending those layers. The drawing functions share one coordinate space, so pieces
 * painted on separate layers meet when stacked. Each layer is tagged with the part that brings it
 * in and the floor line its shadow starts from; the constructor projects the layers of a part onto
 * the base to get that part's shadow. Compose stacks the layers on white from back to front and
 * lays the merged shadows directly over the base, which must therefore stay the first layer.
 */
#include "Gallows.h"

#include "Raster.h"
#include "Wood.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace artgen {

namespace {

// The values are the order in which the parts appear: Compose compares them with fullParts, and
// they index shadows_. Base must stay 0 and RightLeg kParts - 1, because the shadow loops run from
// Post up to kParts.
enum Part { Base, Post, Beam, BraceAndRope, Head, Body, LeftArm, RightArm, LeftLeg, RightLeg };

// The top of the base, where the shadows fall.
QPolygonF BaseTop()
{
    // The corners run back left, back right, front right, front left. DrawBase relies on this
    // order when it interpolates along the two slanting sides.
    return QPolygonF({QPointF(64.5, 321.0), QPointF(330.5, 321.0), QPointF(342.5, 361.0), QPointF(52.5, 361.0)});
}

// The subpath is closed so that a pen also draws the edge from the last point back to the first;
// filling alone would not need it.
QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

// Light from the upper left: a point `height` above the floor at `floorY`
// throws its shadow to the right and a little towards the viewer.
QTransform ShadowProjection(double floorY)
{
    // A point on the floor line stays where it is, and height becomes a shift. With floorY 341,
    // the post's top left corner (86, 75) is 266 above the floor: it lands at x = 86 + 0.3 * 266 =
    // 165.8 and y = 341 + 0.07 * 266 = 359.6, just inside the base's front edge at 361.
    constexpr double kAcross = 0.3;
    constexpr double kForward = 0.07;
    // x' = x + kAcross (floorY - y),  y' = floorY + kForward (floorY - y)
    return QTransform(1.0, 0.0, -kAcross, -kForward, kAcross * floorY, (1.0 + kForward) * floorY);
}

WoodTone PlatformWood()
{
    return {QColor(0x3b, 0x25, 0x12), QColor(0x88, 0x5e, 0x37), 2.6, 0.25, false};
}
WoodTone TimberWood(bool vertical)
{
    return {QColor(0x45, 0x2a, 0x13), QColor(0x9c, 0x6b, 0x3d), 3.0, 0.3, vertical};
}

// Lays a translucent tint over a face that is already painted, so it has to follow the PaintBoard
// call for that face. It runs its own painter on the layer, so the caller must not have one active
// there.
void Shade(QImage& layer, const QPainterPath& face, const QColor& tint)
{
    QPainter p;
    BeginLogical(p, layer, 1);
    p.fillPath(face, tint);
}

void DrawBase(QImage& layer)
{
    // Soft contact shadow on the ground under the front edge.
    PaintSoftShadow(layer, 1, Polygon({QPointF(58, 381), QPointF(338, 381), QPointF(336, 386), QPointF(60, 386)}),
                    QPointF(0, 0), 1.2, QColor(0, 0, 0, 120));
    QPainterPath top;
    top.addPolygon(BaseTop());
    top.closeSubpath();
    const QPainterPath front =
        Polygon({QPointF(52.5, 361), QPointF(342.5, 361), QPointF(342.5, 384), QPointF(52.5, 384)});
    PaintBoard(layer, 1, top, PlatformWood(), 501);
    PaintBoard(layer, 1, front, PlatformWood(), 502);
    Shade(layer, front, QColor(0, 0, 0, 125));
    // This painter starts only after the calls above, since Shade paints the same image with a
    // painter of its own and an image takes one active painter at a time.
    QPainter p;
    BeginLogical(p, layer, 1);
    // Gaps between the boards of the floor, narrowing into the distance.
    const QPolygonF t = BaseTop();
    for (int k = 1; k < 4; ++k) {
        // The squared term makes the boards deeper towards the viewer. For k = 1, 2, 3, g is about
        // 0.20, 0.44 and 0.70, which puts the gaps at y = 329.1, 338.5 and 349.1: strips of about
        // 8, 9, 11 and 12 units between 321 and 361.
        const double f = k / 4.0;
        const double g = f * f * 0.25 + f * 0.75; // boards look deeper close by
        const QPointF left = t[0] + (t[3] - t[0]) * g;
        const QPointF right = t[1] + (t[2] - t[1]) * g;
        p.setPen(QPen(QColor(10, 5, 0, 200), 0.8 + 0.5 * g));
        p.drawLine(left, right);
        // A faint light line just below each dark gap gives the next board a lit edge.
        p.setPen(QPen(QColor(255, 220, 170, 45), 0.8));
        p.drawLine(left + QPointF(0, 1.2), right + QPointF(0, 1.2));
    }
    // The planks' ends on the front face and the light on its upper edge.
    p.setPen(QPen(QColor(10, 5, 0, 170), 1.0));
    for (double x : {118.0, 197.0, 271.0})
        p.drawLine(QPointF(x, 362), QPointF(x + 1.0, 383.5));
    p.setPen(QPen(QColor(255, 222, 170, 80), 1.2));
    p.drawLine(QPointF(53.5, 361.8), QPointF(341.5, 361.8));
    for (double x : {72.0, 160.0, 236.0, 322.0}) {
        PaintNail(p, QPointF(x, 367.5), 1.6);
        PaintNail(p, QPointF(x + 2.0, 378.0), 1.6);
    }
}

// The side face is the front's right edge moved 6 to the right and 5 up, the same slant the beam
// uses, so the two timbers agree in perspective. It is darkened because the light comes from the
// left. The front ends at y 341, the floor line from which the constructor throws the timber
// shadows.
void DrawPost(QImage& layer)
{
    const QPainterPath front = Polygon({QPointF(86, 75), QPointF(102, 75), QPointF(102, 341), QPointF(86, 341)});
    const QPainterPath side = Polygon({QPointF(102, 75), QPointF(108, 70), QPointF(108, 336), QPointF(102, 341)});
    PaintSoftShadow(layer, 1, Polygon({QPointF(84, 339), QPointF(112, 335), QPointF(112, 342), QPointF(84, 344)}),
                    QPointF(0, 0), 1.0, QColor(0, 0, 0, 150));
    PaintBoard(layer, 1, side, TimberWood(true), 511);
    Shade(layer, side, QColor(0, 0, 0, 110));
    PaintBoard(layer, 1, front, TimberWood(true), 512);
    QPainter p;
    BeginLogical(p, layer, 1);
    PaintCrack(p, front, QPointF(94, 300), -38, 513);
}

// The beam's layer comes after the post's, so its front face, y 75 to 91, and its top hide the
// upper end of the post. The top is tinted light and the end face dark, in keeping with light from
// the upper left.
void DrawBeam(QImage& layer)
{
    const QPainterPath top = Polygon({QPointF(80, 75), QPointF(86, 70), QPointF(308, 70), QPointF(302, 75)});
    const QPainterPath end = Polygon({QPointF(302, 75), QPointF(308, 70), QPointF(308, 86), QPointF(302, 91)});
    const QPainterPath front = Polygon({QPointF(80, 75), QPointF(302, 75), QPointF(302, 91), QPointF(80, 91)});
    PaintBoard(layer, 1, top, TimberWood(false), 521);
    Shade(layer, top, QColor(255, 235, 200, 50));
    PaintBoard(layer, 1, end, TimberWood(true), 522);
    Shade(layer, end, QColor(0, 0, 0, 120));
    PaintBoard(layer, 1, front, TimberWood(false), 523);
    QPainter p;
    BeginLogical(p, layer, 1);
    PaintNail(p, QPointF(94, 83), 2.0);
    PaintCrack(p, front, QPointF(300, 81), -46, 524);
}

// The brace starts at the post's right front edge, x 102, and ends at the beam's underside, y 91.
// Its layer lies below that of the post, whose side face covers the foot of the brace.
void DrawBrace(QImage& layer)
{
    const QPainterPath brace = Polygon({QPointF(102, 143), QPointF(160, 91), QPointF(176, 91), QPointF(102, 157)});
    PaintBoard(layer, 1, brace, TimberWood(false), 531);
    QPainter p;
    BeginLogical(p, layer, 1);
    PaintNail(p, QPointF(108, 147), 1.8);
    PaintNail(p, QPointF(166, 95), 1.8);
}

// The line the rope hangs on, and the axis of the whole figure: the man's coordinates are offsets
// from it, and FigureSpace scales about it, so changing it moves rope and man together.
constexpr double kRopeX = 271.0;
const QColor kRope(0xe6, 0xbe, 0x45);
const QColor kRopeDark(0x9a, 0x70, 0x16);

// A stretch of rope: a yellow band with a dark edge and the twist of its strands.
void RopeStroke(QPainter& p, const QPainterPath& path, double width)
{
    // The wider dark stroke goes first; the yellow one on top leaves 0.7 of it showing on either
    // side as an edge.
    p.strokePath(path, QPen(kRopeDark, width + 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(path, QPen(kRope, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPen twist(kRopeDark, 0.8, Qt::CustomDashLine, Qt::FlatCap);
    // Qt measures dashes in pen widths, so at width 0.8 these are 0.8 long with gaps of about 2.1.
    // The flat cap keeps the dashes from growing into the gaps.
    twist.setDashPattern({1.0, 2.6});
    p.strokePath(path, twist);
}

// The man and his noose are drawn a little smaller than the timber, and
// higher, so that he hangs clear of the floor.
void FigureSpace(QPainter& p)
{
    // Maps (kRopeX, 100) to (kRopeX, 94) and shrinks everything around that point. The soles at y
    // 326 come out at 94 + 0.92 * 226 = 301.9, well above the timber's floor line at 341. Every
    // piece of the man and the noose needs this same transform, or they would no longer meet.
    p.translate(kRopeX, 94);
    p.scale(0.92, 0.92);
    p.translate(-kRopeX, -100);
}

// Works in two spaces: the turns round the beam and the hanging stretch use scene coordinates, to
// fit the timber, while the knot and noose below use the figure's.
void DrawRope(QImage& layer)
{
    QPainter p;
    BeginLogical(p, layer, 1);
    // Turns round the beam.
    for (double x : {kRopeX - 5.0, kRopeX - 1.0, kRopeX + 3.0}) {
        QPainterPath turn(QPointF(x, 72));
        turn.lineTo(x + 1.5, 90.5);
        RopeStroke(p, turn, 3.0);
    }
    QPainterPath hang(QPointF(kRopeX, 91));
    hang.cubicTo(kRopeX + 0.8, 96, kRopeX - 0.6, 102, kRopeX, 108);
    RopeStroke(p, hang, 3.4);
    // From here on, coordinates are the man's. The first turn of the knot, at y 113, falls at
    // about 106 in the scene, so it covers the end of the hanging rope at 108 and no gap shows.
    FigureSpace(p);
    // The hangman's knot: a stack of turns.
    for (int i = 0; i < 6; ++i) {
        const double y = 113.0 + i * 3.4;
        QPainterPath turn(QPointF(kRopeX - 5.0, y));
        turn.quadTo(kRopeX, y + 2.2, kRopeX + 5.0, y);
        RopeStroke(p, turn, 3.0);
    }
    // The back of the noose, behind the neck.
    QPainterPath back(QPointF(kRopeX, 133));
    back.cubicTo(kRopeX - 16, 148, kRopeX - 16, 172, kRopeX - 13, 178);
    // A new subpath for the right half of the loop, so that no stroke joins it to the end of the
    // left half.
    back.moveTo(kRopeX + 2, 133);
    back.cubicTo(kRopeX + 17, 148, kRopeX + 17, 172, kRopeX + 14, 178);
    RopeStroke(p, back, 3.2);
}

// Closes the loop that DrawRope leaves open at the bottom, its ends overlapping those of the back.
// It has a layer of its own because the head is stacked between the two, which puts this stretch
// in front of the neck.
void DrawNooseFront(QImage& layer)
{
    QPainter p;
    BeginLogical(p, layer, 1);
    FigureSpace(p);
    QPainterPath front(QPointF(kRopeX - 14, 176));
    front.cubicTo(kRopeX - 10, 186, kRopeX + 10, 186, kRopeX + 15, 176);
    RopeStroke(p, front, 3.4);
}

const QColor kSkin(0xf6, 0xd0, 0xa8);
const QColor kSkinShade(0xd9, 0xa9, 0x80);
const QColor kOutline(0x4a, 0x2a, 0x12);

void DrawHead(QImage& layer)
{
    QPainter p;
    BeginLogical(p, layer, 1);
    FigureSpace(p);
    // Hanging head: tipped to one side about the neck.
    p.translate(kRopeX, 176);
    // A negative angle turns counter-clockwise: the middle of the face, 24 above the pivot at the
    // neck, moves almost 4 to the left. The rotation stays in force to the end of the function, so
    // the features below can be placed as on an upright head.
    p.rotate(-9);
    p.translate(-kRopeX, -176);
    const QPen outline(kOutline, 1.3);
    p.setPen(outline);
    // Neck.
    p.setBrush(kSkinShade);
    p.drawRect(QRectF(kRopeX - 6, 164, 12, 22));
    // Ears.
    p.setBrush(kSkin);
    // The ears come before the face, which covers their inner edges and makes them look attached
    // behind it.
    p.drawEllipse(QPointF(kRopeX - 18.5, 153), 3.6, 5.0);
    p.drawEllipse(QPointF(kRopeX + 18.5, 153), 3.6, 5.0);
    // Face, lit from the upper left.
    QRadialGradient face(QPointF(kRopeX - 6, 144), 26);
    face.setColorAt(0.0, kSkin.lighter(106));
    face.setColorAt(0.7, kSkin);
    face.setColorAt(1.0, kSkinShade);
    p.setBrush(face);
    p.drawEllipse(QPointF(kRopeX, 152), 17.5, 20.0);
    // Hair: a tuft on top.
    QPainterPath hair(QPointF(kRopeX - 17, 148));
    hair.cubicTo(kRopeX - 18, 132, kRopeX - 8, 129, kRopeX - 2, 131);
    hair.lineTo(kRopeX + 1, 125);
    hair.lineTo(kRopeX + 4, 131);
    hair.lineTo(kRopeX + 9, 127);
    hair.lineTo(kRopeX + 10, 133);
    hair.cubicTo(kRopeX + 16, 135, kRopeX + 18, 141, kRopeX + 17, 148);
    hair.cubicTo(kRopeX + 13, 140, kRopeX + 4, 137, kRopeX, 139);
    hair.cubicTo(kRopeX - 7, 137, kRopeX - 14, 141, kRopeX - 17, 148);
    p.setBrush(QColor(0x5a, 0x33, 0x14));
    p.drawPath(hair);
    // Cheeks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0x90, 0x80, 110));
    p.drawEllipse(QPointF(kRopeX - 11, 161), 3.5, 2.5);
    p.drawEllipse(QPointF(kRopeX + 11, 161), 3.5, 2.5);
    // Worried brows.
    p.setPen(QPen(kOutline, 1.5, Qt::SolidLine, Qt::RoundCap));
    // The inner ends are 1.5 higher than the outer ones, which gives the worried slant.
    p.drawLine(QPointF(kRopeX - 12, 143.5), QPointF(kRopeX - 4, 142));
    p.drawLine(QPointF(kRopeX + 4, 142), QPointF(kRopeX + 12, 143.5));
    // Eyes behind round glasses.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x18, 0x10));
    p.drawEllipse(QPointF(kRopeX - 7.5, 150), 1.6, 1.9);
    p.drawEllipse(QPointF(kRopeX + 7.5, 150), 1.6, 1.9);
    // The lenses are translucent, so the pupils have to be painted first to show through them.
    p.setBrush(QColor(0xd8, 0xee, 0xff, 90));
    p.setPen(QPen(QColor(0x1a, 0x1a, 0x1a), 1.7));
    p.drawEllipse(QPointF(kRopeX - 7.5, 150.5), 5.8, 5.6);
    p.drawEllipse(QPointF(kRopeX + 7.5, 150.5), 5.8, 5.6);
    // The bridge and the side arms start exactly at the lens edges, 7.5 - 5.8 = 1.7 and 7.5 + 5.8
    // = 13.3 from the axis; a change of lens size or position must carry them along.
    p.drawLine(QPointF(kRopeX - 1.7, 150), QPointF(kRopeX + 1.7, 150));
    p.drawLine(QPointF(kRopeX - 13.3, 149.5), QPointF(kRopeX - 17.5, 151));
    p.drawLine(QPointF(kRopeX + 13.3, 149.5), QPointF(kRopeX + 17.5, 151));
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(kRopeX - 10.5, 147.5), QPointF(kRopeX - 9, 146.5));
    p.drawLine(QPointF(kRopeX + 4.5, 147.5), QPointF(kRopeX + 6, 146.5));
    // Nose and a small round mouth.
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(kSkinShade);
    p.drawEllipse(QPointF(kRopeX + 0.5, 157.5), 2.6, 2.2);
    p.setBrush(QColor(0x8a, 0x24, 0x1c));
    p.drawEllipse(QPointF(kRopeX + 1, 165), 2.4, 2.0);
}

const QColor kJacket(0xc8, 0x2a, 0x1e);
const QColor kTrousers(0x2b, 0x2e, 0x44);

// Paints from the inside out: trousers, jacket over their top, then shirt and tie over the jacket.
// The trousers reach down to y 286 while the legs begin at 280, and this layer lies above the
// legs, so the overlap hides the joins.
void DrawBody(QImage& layer)
{
    QPainter p;
    BeginLogical(p, layer, 1);
    FigureSpace(p);
    p.setPen(QPen(kOutline, 1.3));
    // Trousers, up to the belt.
    p.setBrush(kTrousers);
    p.drawPath(Polygon(
        {QPointF(kRopeX - 15, 250), QPointF(kRopeX + 15, 250), QPointF(kRopeX + 16, 286), QPointF(kRopeX - 16, 286)}));
    p.setBrush(QColor(0x1a, 0x14, 0x10));
    p.drawRect(QRectF(kRopeX - 15.5, 250, 31, 4));
    // Jacket, shaded on the side away from the light.
    QPainterPath jacket(QPointF(kRopeX - 6, 185));
    jacket.cubicTo(kRopeX - 16, 186, kRopeX - 21, 190, kRopeX - 21, 198);
    jacket.lineTo(kRopeX - 17, 254);
    jacket.lineTo(kRopeX + 17, 254);
    jacket.lineTo(kRopeX + 21, 198);
    jacket.cubicTo(kRopeX + 21, 190, kRopeX + 16, 186, kRopeX + 6, 185);
    jacket.closeSubpath();
    // Only x matters for this gradient. The plain jacket colour sits at 0.6 of the width, about 4
    // right of the axis, and the darkening is confined to the strip beyond it.
    QLinearGradient shade(QPointF(kRopeX - 21, 0), QPointF(kRopeX + 21, 0));
    shade.setColorAt(0.0, kJacket.lighter(112));
    shade.setColorAt(0.6, kJacket);
    shade.setColorAt(1.0, kJacket.darker(135));
    p.setBrush(shade);
    p.drawPath(jacket);
    // Shirt and tie in the opening.
    p.setBrush(QColor(0xf4, 0xf1, 0xe8));
    p.drawPath(Polygon({QPointF(kRopeX - 6, 185), QPointF(kRopeX + 6, 185), QPointF(kRopeX, 207)}));
    p.setBrush(QColor(0x24, 0x3a, 0x78));
    p.drawPath(Polygon({QPointF(kRopeX - 1.8, 187), QPointF(kRopeX + 1.8, 187), QPointF(kRopeX + 2.5, 201),
                        QPointF(kRopeX, 205), QPointF(kRopeX - 2.5, 201)}));
    // Lapels and buttons.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kJacket.darker(170), 1.0));
    p.drawLine(QPointF(kRopeX - 6, 185), QPointF(kRopeX - 1, 212));
    p.drawLine(QPointF(kRopeX + 6, 185), QPointF(kRopeX + 1, 212));
    p.drawLine(QPointF(kRopeX, 212), QPointF(kRopeX, 253));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x14, 0x0c));
    p.drawEllipse(QPointF(kRopeX + 3, 222), 1.5, 1.5);
    p.drawEllipse(QPointF(kRopeX + 3, 238), 1.5, 1.5);
}

// The side is -1 for the arm at the viewer's left and +1 for the right; multiplying offsets by it
// mirrors the arm about kRopeX.
void DrawArm(QImage& layer, double side)
{
    QPainter p;
    BeginLogical(p, layer, 1);
    FigureSpace(p);
    const QPointF shoulder(kRopeX + side * 17, 194);
    const QPointF elbow(kRopeX + side * 23, 222);
    const QPointF wrist(kRopeX + side * 25, 246);
    QPainterPath sleeve(shoulder);
    // The elbow is a control point that the sleeve bends towards without touching: halfway, the
    // right sleeve is at x offset 22, not 23.
    sleeve.quadTo(elbow, wrist);
    // The sleeve is a thick line stroked twice, and the 2.4 difference in width leaves an outline
    // of 1.2 on either side. The left sleeve is lighter and the right one darker, following the
    // light.
    p.strokePath(sleeve, QPen(kOutline, 11.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(
        sleeve,
        QPen(side < 0 ? kJacket.lighter(108) : kJacket.darker(118), 9.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Cuff and hand.
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(QColor(0xf4, 0xf1, 0xe8));
    p.drawRect(QRectF(wrist.x() - 4.5, wrist.y() - 1, 9, 3.5));
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(kSkin);
    // The hand starts at the lower edge of the cuff. Its outline is the same for both arms; only
    // the thumb is mirrored.
    QPainterPath hand(QPointF(wrist.x() - 4, wrist.y() + 2.5));
    hand.cubicTo(wrist.x() - 6, wrist.y() + 9, wrist.x() - 2, wrist.y() + 13, wrist.x() + 1, wrist.y() + 12);
    hand.cubicTo(wrist.x() + 6, wrist.y() + 11, wrist.x() + 6, wrist.y() + 6, wrist.x() + 4, wrist.y() + 2.5);
    hand.closeSubpath();
    p.drawPath(hand);
    // The thumb, on the side towards the body.
    p.drawEllipse(QPointF(wrist.x() - side * 4.5, wrist.y() + 5.5), 1.8, 2.8);
}

// Takes the side as DrawArm does. The legs are 16 wide at the top and centred 8 from the axis, so
// they meet in the middle under the trousers.
void DrawLeg(QImage& layer, double side)
{
    QPainter p;
    BeginLogical(p, layer, 1);
    FigureSpace(p);
    const double hip = kRopeX + side * 8;
    p.setPen(QPen(kOutline, 1.3));
    p.setBrush(kTrousers);
    QPainterPath leg(QPointF(hip - 8, 280));
    leg.lineTo(hip + 8, 280);
    leg.lineTo(hip + 7 + side * 2, 318);
    leg.lineTo(hip - 6 + side * 2, 318);
    leg.closeSubpath();
    p.drawPath(leg);
    p.setPen(QPen(QColor(0x15, 0x16, 0x22), 0.9));
    p.drawLine(QPointF(hip + side * 1, 286), QPointF(hip + side * 2, 316));
    // Shoe, its toe turned outward.
    p.setPen(QPen(QColor(0x0c, 0x08, 0x05), 1.2));
    QRadialGradient leather(QPointF(hip + side * 2 - 2, 319), 10);
    leather.setColorAt(0.0, QColor(0x6a, 0x44, 0x28));
    leather.setColorAt(1.0, QColor(0x24, 0x16, 0x0c));
    p.setBrush(leather);
    // The shoe's top edge at y 317 overlaps the trouser hem at 318, so no gap opens at the ankle.
    QPainterPath shoe(QPointF(hip - 7 + side * 2, 317));
    shoe.lineTo(hip + 7 + side * 2, 317);
    shoe.cubicTo(hip + 9 + side * 5, 319, hip + side * 12 + 2 * side, 322, hip + side * 12, 326);
    shoe.lineTo(hip - side * 7, 326);
    shoe.cubicTo(hip - side * 9, 323, hip - side * 8, 319, hip - side * 6, 317);
    shoe.closeSubpath();
    p.drawPath(shoe);
}

} // namespace

// Builds the layers first and the shadows from them afterwards, so that Compose only has to blend
// finished pictures.
GallowsScene::GallowsScene()
{
    const QImage blank = ClearLayer(QImage(kSize, kSize, QImage::Format_ARGB32_Premultiplied));
    // The timber stands on the floor by the post; the rope and the man hang
    // above a line a little nearer the viewer.
    constexpr double kTimberFloor = 341.0;
    constexpr double kHangingFloor = 346.0;
    // Copying the blank image is cheap, since Qt shares the pixels until the first drawing call;
    // that call detaches the copy and leaves the blank one clear for the next layer.
    auto make = [&](int part, double floorY, const std::function<void(QImage&)>& draw) {
        QImage layer = blank;
        draw(layer);
        layers_.push_back({part, floorY, layer});
    };
    // Back to front.
    make(Base, kTimberFloor, DrawBase);
    // Stacking order and order of appearance differ: the brace lies under the post and the beam
    // but carries a later part number, so it comes in after both.
    make(BraceAndRope, kTimberFloor, DrawBrace);
    make(Post, kTimberFloor, DrawPost);
    make(Beam, kTimberFloor, DrawBeam);
    make(BraceAndRope, kHangingFloor, DrawRope);
    make(LeftLeg, kHangingFloor, [](QImage& l) { DrawLeg(l, -1.0); });
    make(RightLeg, kHangingFloor, [](QImage& l) { DrawLeg(l, +1.0); });
    make(Body, kHangingFloor, DrawBody);
    make(Head, kHangingFloor, DrawHead);
    // This layer shares its part number with the brace and the rope, so the noose appears whole
    // before there is a head; the head later comes in between its back and its front.
    make(BraceAndRope, kHangingFloor, DrawNooseFront);
    make(LeftArm, kHangingFloor, [](QImage& l) { DrawArm(l, -1.0); });
    make(RightArm, kHangingFloor, [](QImage& l) { DrawArm(l, +1.0); });

    // Each part's shadow: its own outline, thrown onto the base and softened.
    QPainterPath floor;
    floor.addPolygon(BaseTop());
    floor.closeSubpath();
    // The entry for Base stays a null image, as the base throws no shadow here; code reading this
    // table must start at Post.
    shadows_.assign(kParts, QImage());
    for (int part = Post; part < kParts; ++part) {
        QImage shadow = blank;
        {
            QPainter p(&shadow);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // A part can own several layers, and their projections merge into one picture. The
            // brace and the rope are one part but use different floor lines, so the transform is
            // set for each layer.
            for (const Layer& layer : layers_) {
                if (layer.part != part)
                    continue;
                p.setTransform(ShadowProjection(layer.floorY));
                p.drawImage(0, 0, layer.picture);
            }
        }
        Blur(shadow, 1.2);
        // Clipping comes after the blur, so the softened edge cannot spill over the rim of the
        // base. It also cuts off what lands beyond it: the rope at y 91 would fall at x = 271 +
        // 0.3 * 255 = 347.5, past the right corner at 342.5.
        QImage clipped = blank;
        {
            QPainter p(&clipped);
            p.setRenderHint(QPainter::Antialiasing);
            p.setClipPath(floor);
            p.drawImage(0, 0, shadow);
        }
        shadows_[part] = clipped;
    }
}

// Keeps the largest coverage at each pixel instead of adding them up. The opacity must not exceed
// 1, or the product no longer fits in a byte. Coverage 200 in a part at half opacity counts as
// 100, and a neighbouring 120 would win over it.
QImage GallowsScene::Shadows(const std::function<double(int)>& opacity) const
{
    // Where two shadows overlap the ground gets no darker than under one.
    QImage coverage(kSize, kSize, QImage::Format_Alpha8);
    coverage.fill(0);
    for (int part = Post; part < kParts; ++part) {
        const double o = opacity(part);
        if (o <= 0.0)
            continue;
        for (int y = 0; y < kSize; ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(shadows_[part].constScanLine(y));
            uchar* dst = coverage.scanLine(y);
            for (int x = 0; x < kSize; ++x)
                dst[x] = std::max<uchar>(dst[x], static_cast<uchar>(std::lround(qAlpha(src[x]) * o)));
        }
    }
    constexpr int kDarkness = 175; // of 255, where the shadow is full
    QImage shade(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kSize; ++y) {
        const uchar* a = coverage.constScanLine(y);
        auto* dst = reinterpret_cast<QRgb*>(shade.scanLine(y));
        // Black has zero colour channels at any alpha, so the pixel is already valid in
        // premultiplied form. Coverage 255 becomes alpha 175, and 100 becomes 68.
        for (int x = 0; x < kSize; ++x)
            dst[x] = qRgba(0, 0, 0, a[x] * kDarkness / 255);
    }
    return shade;
}

QImage GallowsScene::Compose(int fullParts, double fading, double whiteness) const
{
    // With fullParts 4 and fading 0.5, the base up to the brace and rope are solid, the head is at
    // half strength and the rest is absent. With fullParts equal to kParts no part is left to
    // fade, so fading has no effect.
    const auto opacity = [&](int part) { return part < fullParts ? 1.0 : part == fullParts ? fading : 0.0; };
    QImage canvas = WhiteCanvas(QSize(kSize, kSize), 1);
    QPainter p(&canvas);
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const Layer& layer = layers_[i];
        if (opacity(layer.part) <= 0.0)
            continue;
        p.setOpacity(opacity(layer.part));
        p.drawImage(0, 0, layer.picture);
        // When the base is skipped its shadows are too, which loses nothing: it is the first part
        // to appear, so no other part is visible then.
        if (i == 0) {
            // The shadows lie on the base, under everything else.
            p.setOpacity(1.0);
            // The shadows already carry the opacity of their parts, so they are drawn at full
            // painter opacity; otherwise a part's fading would count twice.
            p.drawImage(0, 0, Shadows(opacity));
        }
    }
    if (whiteness > 0.0) {
        p.setOpacity(std::min(1.0, whiteness));
        p.fillRect(canvas.rect(), Qt::white);
    }
    p.end();
    return canvas;
}

} // namespace artgen
