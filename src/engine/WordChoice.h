#pragma once
// Setting up a game: choosing its word and clearing the board.

/// Draws the word of a new game from the list of the current level (the
/// easy list for level 1, the hard list otherwise) among its playable
/// entries, and shows one slot per character. When the list has no playable
/// entry the player is told so and the start panel comes back, so another
/// level can be chosen.
void PickWord();

/// Announces the next word, clears the board and picks the next word.
void NextWord();
