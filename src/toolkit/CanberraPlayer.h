#pragma once
// The system sound player on libcanberra. Internal to the toolkit; the rest
// of the program asks for it through CreateSystemSoundPlayer.

#include "SoundPlayer.h"

#include <chrono>
#include <memory>

namespace toolkit {

/// A player that leaves the sound server alone for `retryInterval` after it
/// failed (was not there, stalled, or broke the connection), then tries it
/// again. Tests give a short interval.
std::unique_ptr<SoundPlayer> CreateCanberraSoundPlayer(std::chrono::milliseconds retryInterval);

} // namespace toolkit
