#pragma once
// Surfaces whose colour the program fixes, and text that stays readable on
// them whatever the desktop's palette: a dark desktop's light text colour on
// a fixed white surface would be white on white.

#include <QColor>

class QWidget;

namespace toolkit {

/// The contrast ratio of two colours by their relative luminance, as the
/// accessibility guidelines for the web define it: 1 for equal colours, 21
/// for black on white.
double ContrastRatio(const QColor& first, const QColor& second);

/// The least contrast with its background that keeps text readable (the
/// guidelines' strictest level for text).
constexpr double kReadableContrast = 7.0;

/// `text` where it contrasts at least kReadableContrast with `background`;
/// otherwise black or white, whichever contrasts more.
QColor ReadableOn(const QColor& background, const QColor& text);

/// Gives `surface` the background colour `colour` whatever the desktop's
/// palette, and the text drawn on it (by the surface and by the controls in
/// it that take their colours from it) the desktop's text colour where that
/// is readable on `colour`, else black or white: also when the desktop's
/// palette changes while the program runs. On a light desktop nothing but the
/// background changes. What has a background of its own (edit fields, status
/// bars, buttons) keeps the desktop's colours, and so does disabled text,
/// which is meant to be faint.
void FixSurfaceColour(QWidget* surface, const QColor& colour);

} // namespace toolkit
