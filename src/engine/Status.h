#pragma once
// The status bar texts that show the series: player, games won, games lost, level.

/// Panel 0: "Speler: " and the player's name.
void ShowPlayer();
/// Panel 1: the games won in the series.
void ShowGamesWon();
/// Panel 2: the games lost in the series.
void ShowGamesLost();
/// Panel 3: "Niveau: " and the level's name ("Makkelijk", "Moeilijk", or
/// nothing between series).
void ShowLevel(const char* levelName);
