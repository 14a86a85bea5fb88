#pragma once
// The picture and sound files the game reads while it runs. Every name is
// fixed, has no directory, and is taken relative to the working directory at
// the moment of use; nothing is read in advance or kept.

#include "toolkit/AnsiString.h"

namespace toolkit {
class TImage;
}

/// Loads a picture file into a picture control; a failure raises the
/// toolkit's exception and leaves the control's picture as it was.
void LoadPicture(toolkit::TImage* image, const toolkit::AnsiString& fileName);

/// Plays a sound file to its end; a sound that cannot be played stops nothing.
void PlaySoundFile(const toolkit::AnsiString& fileName);
