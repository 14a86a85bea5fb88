// The game state: the one window, the word lists, the current game and the
// series, each at its value at program start.

#include "U_Vorrel.h"

using toolkit::AnsiString;
using toolkit::TLabel;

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
// Null until StartRun points them at the window's labels; RevealWord and ClearSlots use them
// without a null check.
std::array<TLabel*, MaxWordLength> WordSlots{};
std::array<TLabel*, MaxWrongLetters> WrongSlots{};
AnsiString UsedLetters;
std::int32_t WrongCount = 0;
// Goes up once per successful try, however many slots it fills: AAP is won at 2, when it equals
// DistinctCount.
std::int32_t HitCount = 0;
std::int32_t DistinctCount = 0;
std::int32_t GamesWon = 0;
std::int32_t GamesLost = 0;
AnsiString PlayerName;
bool SoundOn = false;
// StartSeries sets 1 for "Makkelijk" and 2 for "Moeilijk".
std::int32_t Level = 0;
bool LossCounted = false;

// Form1 is left alone, because StartRun fills the slots through it after this call.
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
