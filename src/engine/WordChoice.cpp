#include "WordChoice.h"

#include "Board.h"
#include "Spoken.h"
#include "U_Vorrel.h"
#include "WordLists.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Random.h"

using toolkit::AnsiString;

namespace {

// No word to draw: nothing of the game changes, and the start panel returns
// so the player can choose the other level.
void ReportNoPlayableWord(const char* fileName)
{
    CurrentWord.clear();
    WordLength = 0;
    toolkit::ShowMessage(AnsiString("Er staat geen speelbaar woord in ") + fileName + ".");
    ShowStartPanel();
}

} // namespace

void PickWord()
{
    HitCount = 0;
    LossCounted = false;
    const bool easy = Level == 1;
    const toolkit::AnsiStringArray& words = easy ? static_cast<const toolkit::AnsiStringArray&>(EasyWords) : HardWords;
    if ((easy ? EasyPlayable : HardPlayable) == 0) {
        ReportNoPlayableWord(easy ? EasyWordsFile : HardWordsFile);
        return;
    }
    // Drawing again until a playable entry comes up draws uniformly among them.
    std::string_view word;
    do
        word = words[toolkit::Random(words.Count())];
    while (static_cast<std::int32_t>(word.size()) > MaxWordLength);
    CurrentWord = word;
    WordLength = static_cast<std::int32_t>(CurrentWord.size());
    for (std::int32_t i = 1; i <= WordLength; ++i)
        WordSlots[i - 1]->show();
}

void NextWord()
{
    WrongCount = 0;
    toolkit::ShowMessage("Ben je klaar voor het volgende woord " + PlayerName + "?");
    ClearSlots();
    UsedLetters.clear();
    PickWord();
    TellBoard();
}
