#pragma once
// What a one-line text field holds: however text reaches it (typed, pasted,
// dropped, composed by an input method or set by assistive technology), no
// line end or other control character enters it.

class QLineEdit;

namespace toolkit {

/// Keeps the field's text on one line from now on: a tab becomes a space;
/// line ends (also Unicode's line and paragraph separators) and every other
/// control character are left out; every printable character stays as it
/// is. Text pasted into a field with a length limit is cut to that limit
/// before it is made one line.
void KeepOnOneLine(QLineEdit* field);

} // namespace toolkit
