#pragma once
// A bitmap's pixels decoded into a Format_RGB32 picture, by the layout its
// checked headers give (BitmapHeaders). Internal to the toolkit.

#include "BitmapHeaders.h"

#include <QByteArray>
#include <QImage>

namespace toolkit::bitmap {

/// Uncompressed and bit-field pixels, handed to Qt's decoder in well-formed
/// pieces of at most `tilePixels` pixels; rows the file does not hold whole
/// are black where they end.
QImage decodeUncompressed(const QByteArray& file, const Layout& layout, qint64 tilePixels);

// Runs past the row's end are cut off; pixels no code reaches stay black.
// A stream that ends early leaves the rest black. Rows run in the file's
// direction, so a top-down RLE picture is read from the top.
QImage decodeRle(const QByteArray& file, const Layout& layout);

} // namespace toolkit::bitmap
