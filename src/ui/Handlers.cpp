// The window's creation handler and its five click handlers: each hands the
// game's work to the engine.

#include "U_Vorrel.h"
#include "engine/Guess.h"
#include "engine/Series.h"
#include "engine/Status.h"
#include "engine/WordLists.h"
#include "toolkit/Random.h"
#include "toolkit/TextFile.h"

void TForm1::FormCreate(TObject*)
{
    // A window made anew starts a run of its own.
    ResetGameState();
    ShowGamesWon();
    ShowGamesLost();
    UsedLetters.clear();
    Level = 0;
    WordSlots = {Label1,  Label2,  Label3,  Label4,  Label5,  Label6,  Label7,  Label8,
                 Label9,  Label10, Label11, Label12, Label13, Label14, Label15, Label16,
                 Label17, Label18, Label19, Label20, Label21, Label22, Label23, Label24};
    WrongSlots = {Label25, Label26, Label27, Label28, Label29, Label30, Label31, Label32, Label33, Label34};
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

void TForm1::Image2Click(TObject*)
{
    EvaluateTry();
}

void TForm1::Image6Click(TObject*)
{
    StartSeries();
}

void TForm1::Image1Click(TObject*)
{
    SkipWord();
}

void TForm1::Image5Click(TObject*)
{
    PlayAgain();
}

void TForm1::Image4Click(TObject*)
{
    Quit();
}
