#pragma once
// The operations that frame the games of a series.

/// The start of the run, as the window's creation: the status texts of the
/// series, the game state, the slots, the random generator and both word
/// lists. A failing word list ends it there (both files are opened before
/// either is read, so one missing file leaves both lists empty).
void StartRun();
/// The start: name, level and sound from the start panel, then the first word.
void StartSeries();
/// Skipping a word: it counts as lost once any try has been evaluated.
void SkipWord();
/// Play again: the series summary, everything reset, back to the start panel.
void PlayAgain();
/// Quit: the series summary, the farewell sound, and the end of the program.
void Quit();
