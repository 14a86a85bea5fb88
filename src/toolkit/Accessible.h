#pragma once
// What assistive technology sees of the toolkit's controls. One rule holds for
// every control we describe: what the player can neither see nor reach with the
// mouse is not offered (not showing, no focus, no action, no text change). A
// press is exactly one click, run on the event loop after the call returns, so
// a dialog that the click opens never holds the caller.

namespace toolkit {

/// Makes the toolkit's picture controls, labels, edit fields, windows and announcers
/// known to Qt's accessibility; the first call installs, later ones do nothing.
/// Call it once the Qt application exists and before the first control is
/// made (the application object does). Nothing is built before assistive
/// technology asks. Whenever Qt's bridge to assistive technology becomes
/// active, the active window and its focused control are told again.
void InstallAccessibility();

} // namespace toolkit
