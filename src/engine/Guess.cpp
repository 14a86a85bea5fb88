#include "Guess.h"

#include "Board.h"
#include "Spoken.h"
#include "Status.h"
#include "U_Vorrel.h"
#include "WordChoice.h"
#include "toolkit/Dialogs.h"
#include "toolkit/SoundPlayer.h"

#include <string>

using toolkit::AnsiString;
using toolkit::TLabel;

bool IsLetterAZ(char ch)
{
    return ch >= 'A' && ch <= 'Z';
}

bool CheckAndRecordLetter(const AnsiString& letter)
{
    if (UsedLetters.find(letter[0]) != AnsiString::npos)
        return true;
    UsedLetters += letter[0];
    return false;
}

std::int32_t CountDistinctLetters(const AnsiString& word)
{
    AnsiString seen;
    for (std::int32_t i = 0; i < WordLength; ++i)
        if (seen.find(word[static_cast<std::size_t>(i)]) == AnsiString::npos)
            seen += word[static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(seen.size());
}

namespace {

void WinGame()
{
    toolkit::ShowMessage(PlayerName + "! Je hebt gewonnen! Goedzo!");
    if (SoundOn)
        toolkit::PlaySound("Applause.wav");
    Form1->Image7->Picture.LoadFromFile("leeg.bmp");
    ++GamesWon;
    ShowGamesWon();
    NextWord();
}

// Also finishes a loss that a failing picture cut short: the loss is then
// counted only if it was not counted before.
void LoseGame()
{
    RevealWord();
    TellBoard();
    if (!LossCounted) {
        ++GamesLost;
        LossCounted = true;
    }
    if (SoundOn)
        toolkit::PlaySound("oh_no.wav");
    ShowGamesLost();
    toolkit::ShowMessage("Helaas " + PlayerName + " Je hebt verloren!");
    Form1->Image7->Picture.LoadFromFile("leeg.bmp");
    NextWord();
}

} // namespace

void EvaluateTry()
{
    Form1->Image2->Picture.LoadFromFile("trybutton1.bmp");
    const AnsiString text = Form1->Edit1->Text();
    if (text.empty()) {
        toolkit::ShowMessage(PlayerName + ", voer wel een letter in!");
        return;
    }
    const char ch = text[0];
    if (CheckAndRecordLetter(AnsiString(1, ch))) {
        toolkit::ShowMessage(PlayerName + " ,kies een andere letter, deze heb je al gebruikt!");
        Form1->Edit1->SetText("");
        return;
    }

    WordCopy = CurrentWord;
    bool hit = false;
    for (std::int32_t i = 1; i <= WordLength; ++i) {
        if (WordCopy[static_cast<std::size_t>(i - 1)] == ch) {
            WordSlots[i - 1]->SetCaption(AnsiString(1, ch));
            hit = true;
        }
    }
    Form1->Edit1->SetText("");
    if (hit)
        ++HitCount;
    DistinctCount = CountDistinctLetters(CurrentWord);

    // Ten wrong letters end the game; only a failed picture can leave the
    // count there, and then this try completes the loss.
    const bool alreadyLost = WrongCount >= MaxWrongLetters;
    if (!alreadyLost && DistinctCount == HitCount) {
        TellBoard();
        WinGame();
        return;
    }
    if (!hit && !alreadyLost) {
        if (!IsLetterAZ(ch)) {
            TellBoard();
            toolkit::ShowMessage(PlayerName + ", voer een Letter in!");
            return;
        }
        ++WrongCount;
        TLabel* slot = WrongSlots[static_cast<std::size_t>(WrongCount - 1)];
        slot->show();
        slot->SetCaption(AnsiString(1, ch));
        Form1->Image7->Picture.LoadFromFile("try" + std::to_string(WrongCount - 1) + ".bmp");
    }
    // The board is told once the try's effects on it are made and before its
    // message: a loss tells it with the word revealed.
    if (WrongCount == MaxWrongLetters)
        LoseGame();
    else
        TellBoard();
}
