/*
 * Formats the values of the moment into Form1's status bar, so a changed count needs another call.
 */
#include "Status.h"

#include "U_Vorrel.h"

#include <string>

using toolkit::AnsiString;

void ShowPlayer()
{
    Form1->StatusBar1->SetPanelText(0, "Speler: " + PlayerName);
}

void ShowGamesWon()
{
    Form1->StatusBar1->SetPanelText(1, "Gewonnen: " + std::to_string(GamesWon) + " keer.");
}

void ShowGamesLost()
{
    Form1->StatusBar1->SetPanelText(2, "Verloren: " + std::to_string(GamesLost) + " keer.");
}

void ShowLevel(const char* levelName)
{
    // AnsiString comes first because two char pointers cannot be added.
    Form1->StatusBar1->SetPanelText(3, AnsiString("Niveau: ") + levelName);
}
