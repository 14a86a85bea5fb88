#pragma once
// The board as the rules change it: the letter slots, the wrong letters and
// the start panel. None of these steps loads a file.

/// Shows every character of the current word in its letter slot (slots 1 to
/// WordLength; an empty word shows nothing).
void RevealWord();
/// Empties the wrong-letter slots and hides every letter slot, set back to "_".
void ClearSlots();
/// Brings back the start panel with its level choice, so a series can start;
/// the board told to assistive technology is withdrawn with it.
void ShowStartPanel();
