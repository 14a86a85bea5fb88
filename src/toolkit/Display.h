#pragma once
// Whether Qt will find a display to open. Qt aborts (and dumps core) when its
// platform cannot connect; the program asks first, so that a start without a
// desktop ends with one clear line instead.

#include <string>

namespace toolkit {

/// What is missing for the platform Qt would open, in the player's language,
/// or an empty string when a display is there. `platform` is QT_QPA_PLATFORM
/// (a list of names separated by ';', each optionally followed by ':' and its
/// options), `x11` DISPLAY and `wayland` WAYLAND_DISPLAY; a null pointer
/// stands for a variable that is not set.
std::string MissingDisplay(const char* platform, const char* x11, const char* wayland);

/// The same for this process's environment.
std::string MissingDisplay();

} // namespace toolkit
