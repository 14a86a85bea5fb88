#pragma once
// Text that stays readable on the colour it is drawn on, whatever the
// desktop's palette: a control drawn on a colour the program fixes (the white
// of the window) would otherwise take a dark desktop's light text colour, and
// be white on white.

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
/// The least contrast of selected text with its highlight (the guidelines'
/// level for text that the desktop colours).
constexpr double kSelectionContrast = 4.5;
/// The least contrast of a control's boundary with what surrounds it (the
/// guidelines' level for the parts of a control).
constexpr double kBoundaryContrast = 3.0;

/// `text` where it contrasts at least `least` with `background`; otherwise
/// black or white, whichever contrasts more (one of them reaches 4.5:1 on
/// any colour).
QColor ReadableOn(const QColor& background, const QColor& text, double least = kReadableContrast);

/// Keeps the text that `control` draws on its parent's colour (a label's
/// text, a radio button's or check box's caption) readable on that colour:
/// each text colour the control would take from its parent (window text,
/// text and button text, which styles draw captions in) where it is
/// readable there, else black or white. Where the text colour is replaced,
/// the field of the control's box (a radio button's circle, a check box's
/// square) takes the parent's colour too, so that the mark drawn in it stays
/// readable. The boundary of that box, which styles draw as a shade of the
/// control's window colour, contrasts at least kBoundaryContrast with the
/// parent's colour: where the style's own would not, the control's window
/// colour (which it does not fill) is shaded until it does, by drawing the
/// style's box. Followed when the desktop's palette changes while the program
/// runs; where the desktop's colours are readable, nothing changes.
/// Disabled text keeps the desktop's colour: it is meant to be faint.
void KeepTextReadable(QWidget* control);

/// Keeps the selected text of a text field readable on its highlight: the
/// desktop's highlighted-text colour where it contrasts at least
/// kSelectionContrast with the highlight, else black or white. The highlight
/// and the field's other colours stay the desktop's, and a palette changed
/// while the program runs is followed.
void KeepSelectionReadable(QWidget* field);

} // namespace toolkit
