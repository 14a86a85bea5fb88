#pragma once
// Playing a sound by name, synchronously. The player is a replaceable service
// so that tests can record instead of playing through a speaker.

#include "AnsiString.h"

#include <memory>

namespace toolkit {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    /// Returns when the sound has ended. Never throws.
    virtual void Play(const AnsiString& name) = 0;
};

/// The desktop's sound system (libcanberra): the name is looked up as a sound
/// of the desktop's sound theme, then as a file in the working directory; when
/// neither can be played the theme's default event sound plays.
std::unique_ptr<SoundPlayer> CreateSystemSoundPlayer();

/// Installs the player that PlaySound uses and returns the previous one.
std::unique_ptr<SoundPlayer> SetSoundPlayer(std::unique_ptr<SoundPlayer> player);

/// Plays through the installed player (the system player if none was set).
void PlaySound(const AnsiString& name);

} // namespace toolkit
