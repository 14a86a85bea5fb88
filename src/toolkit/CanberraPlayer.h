#pragma once
// The system sound player on libcanberra, which the application installs.

#include "SoundPlayer.h"

#include <chrono>
#include <memory>

namespace toolkit {

/// The desktop's sound system (libcanberra): the name is looked up as a sound
/// of the desktop's sound theme, then as a file in the working directory; when
/// neither can be played the theme's default event sound plays.
std::unique_ptr<SoundPlayer> CreateSystemSoundPlayer();

/// A player that leaves the sound server alone for `retryInterval` after it
/// failed (was not there, stalled, or broke the connection), then tries it
/// again. Tests give a short interval.
std::unique_ptr<SoundPlayer> CreateCanberraSoundPlayer(std::chrono::milliseconds retryInterval);

} // namespace toolkit
