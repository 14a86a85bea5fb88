#pragma once
// Whether Qt will find a display to open. Qt aborts (and dumps core) when its
// platform cannot connect; the program asks first, so that a start without a
// desktop ends with one clear line instead.

#include <string>

namespace toolkit {

/// Whether the X server that `display` names (as DISPLAY does) accepts a
/// connection from this process.
using XServerCheck = bool (*)(const char* display);

/// Asks the X server itself: connects with libxcb, as Qt's X11 platform does,
/// and disconnects at once. False for a server that is not there or refuses us.
bool XServerAnswers(const char* display);

/// What is missing for the platform Qt would open, in the player's language,
/// or an empty string when a display is there. `platform` is QT_QPA_PLATFORM
/// (a list of names separated by ';', each optionally followed by ':' and its
/// options), `x11` DISPLAY and `wayland` WAYLAND_DISPLAY; a null pointer
/// stands for a variable that is not set. A DISPLAY counts only when
/// `answers` says its server takes a connection; it is asked only where X11
/// is what Qt would have to open.
std::string MissingDisplay(const char* platform, const char* x11, const char* wayland,
                           XServerCheck answers = XServerAnswers);

/// The same for this process's environment.
std::string MissingDisplay();

} // namespace toolkit
