#include "U_Vorrel.h"

#include "engine/Guess.h"
#include "engine/Series.h"
#include "engine/Status.h"
#include "engine/WordLists.h"
#include "toolkit/Random.h"
#include "toolkit/TextFile.h"

TForm1* Form1 = nullptr;

TmakkelijkeWoordjes EasyWords;
std::int32_t EasyCount = 0;
TmoeilijkeWoordjes HardWords;
std::int32_t HardCount = 0;
std::int32_t EasyPlayable = 0;
std::int32_t HardPlayable = 0;

AnsiString CurrentWord;
std::int32_t WordLength = 0;
AnsiString WordCopy;
std::array<TLabel*, MaxWordLength> WordSlots{};
std::array<TLabel*, MaxWrongLetters> WrongSlots{};
AnsiString UsedLetters;
std::int32_t WrongCount = 0;
std::int32_t HitCount = 0;
std::int32_t DistinctCount = 0;
std::int32_t GamesWon = 0;
std::int32_t GamesLost = 0;
AnsiString PlayerName;
bool SoundOn = false;
std::int32_t Level = 0;
bool LossCounted = false;

void ResetGameState()
{
    EasyWords.Clear();
    EasyCount = 0;
    HardWords.Clear();
    HardCount = 0;
    EasyPlayable = HardPlayable = 0;
    CurrentWord.clear();
    WordLength = 0;
    WordCopy.clear();
    WordSlots = {};
    WrongSlots = {};
    UsedLetters.clear();
    WrongCount = HitCount = DistinctCount = GamesWon = GamesLost = Level = 0;
    PlayerName.clear();
    SoundOn = false;
    LossCounted = false;
}

void TForm1::FormCreate(TObject*)
{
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

// --- The click handlers do the game's work -----------------------------------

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
