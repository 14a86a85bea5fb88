#pragma once
// The board told to assistive technology in one short Dutch sentence, so the
// game can be played by ear. Nothing on screen changes.

#include "toolkit/AnsiString.h"

/// The sentence for the board as it stands: how many slots the word has, the
/// slots in order ("leeg" for one not found yet, "spatie" for a blank), the
/// wrong letters so far and how many more the player may make, e.g. "Woord
/// van 3 letters: A, A, leeg. Foute letters: Z. Nog 9 fouten over."; after
/// the last one, "De galg is af."
toolkit::AnsiString BoardSentence();

/// Tells the board, followed by `after` when given (a status text that changed
/// with it); tells nothing while the start panel covers the playing field.
void TellBoard(const toolkit::AnsiString& after = {});

/// Withdraws the board told last, once the start panel covers the playing
/// field: a finished game is not offered under it.
void WithdrawBoard();
