#pragma once
// Playing a sound by name, synchronously, through the one installed player:
// the application installs the system's, tests a recorder, so no test plays
// through a speaker.

#include "AnsiString.h"

#include <memory>

namespace toolkit {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    /// Returns when the sound has ended. Never throws.
    virtual void Play(const AnsiString& name) = 0;
};

/// Installs the player that PlaySound uses and returns the previous one.
std::unique_ptr<SoundPlayer> SetSoundPlayer(std::unique_ptr<SoundPlayer> player);

/// Plays through the installed player; nothing is heard while none is installed.
void PlaySound(const AnsiString& name);

} // namespace toolkit
