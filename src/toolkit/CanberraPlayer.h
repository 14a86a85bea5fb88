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

/// What the players hold of libcanberra, for tests: the contexts made in all
/// (one for every connection tried), and the contexts and property lists not
/// yet released. A context lives as long as its connection, also one that
/// was let go of while a call on it hangs.
struct CanberraUse {
    int contextsMade = 0;
    int contextsLive = 0;
    int proplistsLive = 0;
};
CanberraUse CountCanberraUse();

} // namespace toolkit
