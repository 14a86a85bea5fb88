/*
 * Holds the one installed player and forwards sounds to it.
 */
#include "SoundPlayer.h"

#include <utility>

namespace toolkit {
namespace {

std::unique_ptr<SoundPlayer>& InstalledPlayer()
{
    static std::unique_ptr<SoundPlayer> player;
    return player;
}

} // namespace

std::unique_ptr<SoundPlayer> SetSoundPlayer(std::unique_ptr<SoundPlayer> player)
{
    // The caller becomes owner of the old player; passing null leaves none installed.
    return std::exchange(InstalledPlayer(), std::move(player));
}

void PlaySound(const AnsiString& name)
{
    if (const std::unique_ptr<SoundPlayer>& player = InstalledPlayer())
        player->Play(name);
}

} // namespace toolkit
