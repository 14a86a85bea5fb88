// Composes the spoken board and hands it to the window's announcer.

#include "Spoken.h"

#include "U_Vorrel.h"
#include "toolkit/Announcer.h"

#include <string>
#include <vector>

using toolkit::AnsiString;

namespace {

// A slot not found yet is "leeg": one short word that no letter's name
// sounds like (the slot shows "_").
AnsiString spokenSlot(const AnsiString& caption)
{
    if (caption == "_")
        return "leeg";
    if (caption == " ")
        return "spatie";
    return caption;
}

AnsiString joined(const std::vector<AnsiString>& parts)
{
    AnsiString result = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i)
        result += ", " + parts[i];
    return result;
}

// The word's length first, so a listener knows how many slots follow (a
// blank counts as a letter: it has a slot of its own on screen too).
AnsiString spokenWord(const std::vector<AnsiString>& spoken)
{
    if (spoken.empty())
        return "Woord: geen letters.";
    return "Woord van " + std::to_string(spoken.size()) + (spoken.size() == 1 ? " letter: " : " letters: ")
        + joined(spoken) + ".";
}

AnsiString spokenChances(std::int32_t left)
{
    if (left <= 0)
        return "De galg is af.";
    return "Nog " + std::to_string(left) + (left == 1 ? " fout over." : " fouten over.");
}

} // namespace

AnsiString BoardSentence()
{
    std::vector<AnsiString> spoken;
    for (std::int32_t i = 1; i <= WordLength; ++i)
        spoken.push_back(spokenSlot(WordSlots[i - 1]->Caption()));
    std::vector<AnsiString> wrong;
    for (std::int32_t k = 1; k <= WrongCount && k <= MaxWrongLetters; ++k)
        wrong.push_back(WrongSlots[k - 1]->Caption());
    return spokenWord(spoken) + " Foute letters: " + (wrong.empty() ? AnsiString("geen") : joined(wrong))
        + ". " + spokenChances(MaxWrongLetters - WrongCount);
}

void TellBoard(const AnsiString& after)
{
    // The start panel covers the field: there is no board to play yet.
    if (toolkit::IsControlVisible(Form1->Panel1))
        return;
    toolkit::TAnnouncer::Of(Form1)->Say(after.empty() ? BoardSentence() : BoardSentence() + " " + after);
}

void WithdrawBoard()
{
    // Find rather than Of, so withdrawing does not create an announcer where nothing was ever
    // told.
    if (toolkit::TAnnouncer* announcer = toolkit::TAnnouncer::Find(Form1))
        announcer->Clear();
}
