#pragma once
// Canvases in logical units, soft shadows, and the files the game's pictures
// are stored in: Windows bitmaps and icons (both written by the bitmap writer
// of tools/formats) and pictures stored decoded.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include <array>
#include <cstdint>

class QPainter;

namespace artgen {

/// An opaque white picture of `logical` size with `scale` device pixels per unit.
QImage WhiteCanvas(QSize logical, int scale);

/// A transparent layer of the same device size as `like`.
QImage ClearLayer(const QImage& like);

/// Starts `painter` on `image`, drawing in logical units, antialiased.
void BeginLogical(QPainter& painter, QImage& image, int scale);

/// Three box blurs in a row (close to a Gaussian) over all four channels of a
/// premultiplied image; outside the image counts as transparent.
void Blur(QImage& image, double radius);

/// Paints `shape`, moved by `offset`, in `colour` and softened by `radius`
/// (logical units) onto `target`: the soft shadow of a board or a letter.
void PaintSoftShadow(QImage& target, int scale, const QPainterPath& shape, QPointF offset, double radius,
                     const QColor& colour);

/// Multiplies every channel of a premultiplied layer by `factor` (0..1):
/// fades it out, or makes it darker when applied to an opaque picture.
void Darken(QImage& image, double factor);

/// A complete Windows bitmap: 14-byte file header, 40-byte information
/// header, 24 bits per pixel, bottom-up rows padded to 4 bytes, 2834 pixels
/// per metre, no colour table.
QByteArray EncodeBmp(const QImage& image);

/// A picture stored decoded, as the program draws it: "PIX1", then the
/// width, height and QImage format (RGB32 when every pixel is opaque,
/// ARGB32_Premultiplied otherwise) as 32-bit little-endian numbers, then the
/// rows, top row first, 4 bytes a pixel in the format's memory order.
QByteArray EncodePixels(const QImage& image);

/// A Windows icon file with one 32 x 32 picture in 16 colours: `pixels` holds
/// one palette index per pixel, top row first; `transparent` marks the pixels
/// that show the desktop (the AND mask).
QByteArray EncodeIcon16(const std::array<QRgb, 16>& palette, const std::array<std::uint8_t, 32 * 32>& pixels,
                        const std::array<bool, 32 * 32>& transparent);

/// Writes `bytes` to `path`, replacing the file; exits the program on failure,
/// since a half-made picture must never reach the build.
void WriteOrDie(const QString& path, const QByteArray& bytes);

} // namespace artgen
