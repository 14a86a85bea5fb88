/*
 * Hands each file name unchanged to the toolkit, which loads the picture or plays the sound.
 */
#include "Files.h"

#include "toolkit/Controls.h"
#include "toolkit/SoundPlayer.h"

void LoadPicture(toolkit::TImage* image, const toolkit::AnsiString& fileName)
{
    image->Picture.LoadFromFile(fileName);
}

void PlaySoundFile(const toolkit::AnsiString& fileName)
{
    toolkit::PlaySound(fileName);
}
