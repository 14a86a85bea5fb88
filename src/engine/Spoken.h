#pragma once
// The board told to assistive technology in one short Dutch sentence, so the
// game can be played by ear. Nothing on screen changes.

#include "toolkit/AnsiString.h"

/// The sentence for the board as it stands: the letter slots in order ("open"
/// for a slot not found yet), the wrong letters so far and how many more the
/// player may make, e.g. "Woord: A, A, open. Foute letters: Z. Nog 9 fouten."
toolkit::AnsiString BoardSentence();

/// Tells the board; tells nothing while the start panel covers the playing field.
void TellBoard();
