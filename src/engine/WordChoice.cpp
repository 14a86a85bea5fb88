#include "WordChoice.h"

#include "U_Vorrel.h"
#include "WordLists.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Random.h"

namespace {

// No word to draw: nothing of the game changes, and the start panel returns
// so the player can choose the other level.
void ReportNoPlayableWord(const char* fileName)
{
    CurrentWord.clear();
    WordLength = 0;
    toolkit::ShowMessage(AnsiString("Er staat geen speelbaar woord in ") + fileName + ".");
    Form1->Panel1->show();
    Form1->RadioButton1->show();
    Form1->RadioButton2->show();
}

} // namespace

void PickWord()
{
    HitCount = 0;
    LossCounted = false;
    const bool easy = Level == 1;
    const std::vector<std::int32_t>& playable = easy ? EasyPlayable : HardPlayable;
    if (playable.empty()) {
        ReportNoPlayableWord(easy ? EasyWordsFile : HardWordsFile);
        return;
    }
    const std::int32_t entry = playable[static_cast<std::size_t>(toolkit::Random(static_cast<std::int32_t>(playable.size())))];
    CurrentWord = easy ? EasyWords[static_cast<std::size_t>(entry)] : HardWords[static_cast<std::size_t>(entry)];
    WordLength = static_cast<std::int32_t>(CurrentWord.size());
    for (std::int32_t i = 1; i <= WordLength; ++i)
        WordSlots[i - 1]->show();
}

void NextWord()
{
    WrongCount = 0;
    toolkit::ShowMessage("Ben je klaar voor het volgende woord " + PlayerName + "?");
    for (TLabel* slot : WrongSlots)
        slot->SetCaption("");
    for (TLabel* slot : WordSlots) {
        slot->SetCaption("_");
        slot->hide();
    }
    UsedLetters.clear();
    PickWord();
}
