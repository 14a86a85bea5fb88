#include "Series.h"

#include "Board.h"
#include "Spoken.h"
#include "Status.h"
#include "U_Vorrel.h"
#include "WordChoice.h"
#include "WordLists.h"
#include "toolkit/Application.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Random.h"
#include "toolkit/SoundPlayer.h"

#include <string>

using toolkit::AnsiString;
using toolkit::TLabel;

namespace {

void ShowSeriesSummary()
{
    toolkit::ShowMessage(PlayerName + ". Je hebt " + std::to_string(GamesWon) + " keer gewonnen, en "
                         + std::to_string(GamesLost) + " keer verloren");
}

} // namespace

void StartRun()
{
    // A window made anew starts a run of its own.
    ResetGameState();
    ShowGamesWon();
    ShowGamesLost();
    UsedLetters.clear();
    Level = 0;
    TForm1* form = Form1;
    for (int i = 0; i < MaxWordLength; ++i)
        WordSlots[i] = form->*WordSlotMembers[i];
    for (int k = 0; k < MaxWrongLetters; ++k)
        WrongSlots[k] = form->*WrongSlotMembers[k];
    toolkit::Randomize();

    // Both files are open before either is read, so one missing file leaves
    // both lists empty.
    toolkit::TextFile easyFile;
    toolkit::TextFile hardFile;
    easyFile.Reset(EasyWordsFile);
    hardFile.Reset(HardWordsFile);
    ReadWordList(easyFile, EasyWords, EasyCount, EasyPlayable);
    easyFile.Close();
    ReadWordList(hardFile, HardWords, HardCount, HardPlayable);
    hardFile.Close();

    GamesWon = 0;
    GamesLost = 0;
    WrongCount = 0;
}

void StartSeries()
{
    TForm1* form = Form1;
    form->Image6->Picture.LoadFromFile("buttonstart1.bmp");
    SoundOn = form->CheckBox1->Checked();
    if (SoundOn)
        toolkit::PlaySound("yaho.wav");
    form->Panel1->hide();
    PlayerName = form->Edit2->Text();
    ShowPlayer();
    ShowLevel(form->RadioButton1->Checked() ? "Makkelijk" : "Moeilijk");
    form->RadioButton1->hide();
    form->RadioButton2->hide();
    if (form->RadioButton1->Checked())
        Level = 1;
    else if (form->RadioButton2->Checked())
        Level = 2;
    for (TLabel* slot : WordSlots)
        slot->hide();
    PickWord();
    TellBoard();
}

void SkipWord()
{
    Form1->Image1->Picture.LoadFromFile("nieuwwoord1.bmp");
    // Before any evaluated try since the program started both counts are 0,
    // so such a skip costs nothing. A game held at ten wrong letters by a
    // failed picture is lost, once.
    const bool lostByTries = WrongCount < MaxWrongLetters && DistinctCount != HitCount;
    const bool lossPending = WrongCount >= MaxWrongLetters && !LossCounted;
    const bool countsAsLost = lostByTries || lossPending;
    if (countsAsLost) {
        ++GamesLost;
        LossCounted = true;
        ShowGamesLost();
    }
    RevealWord();
    // Told before the question, as a loss is: the word the player now sees,
    // and the lost count when it went up.
    TellBoard(countsAsLost ? Form1->StatusBar1->PanelText(2) : AnsiString());
    Form1->Image7->Picture.LoadFromFile("leeg.bmp");
    NextWord();
}

void PlayAgain()
{
    TForm1* form = Form1;
    form->Image5->Picture.LoadFromFile("play1.bmp");
    ShowSeriesSummary();
    GamesLost = 0;
    GamesWon = 0;
    ShowGamesLost();
    ShowGamesWon();
    ShowLevel("");
    PlayerName.clear();
    ShowPlayer();
    form->Edit2->SetText("");
    form->Edit1->SetText("");
    ShowStartPanel();
    WrongCount = 0;
    UsedLetters.clear();
    ClearSlots();
    form->Image7->Picture.LoadFromFile("leeg.bmp");
    PickWord();
}

void Quit()
{
    Form1->Image4->Picture.LoadFromFile("buttonquit1.bmp");
    ShowSeriesSummary();
    if (SoundOn)
        toolkit::PlaySound("bye.wav");
    toolkit::TApplication::Terminate();
}
