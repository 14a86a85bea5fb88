// Composes the spoken board and hands it to the window's announcer.

#include "Spoken.h"

#include "U_Vorrel.h"
#include "toolkit/Announcer.h"

#include <string>
#include <vector>

using toolkit::AnsiString;

namespace {

AnsiString spokenSlot(const AnsiString& caption)
{
    if (caption == "_")
        return "open";
    if (caption == " ")
        return "spatie";
    return caption;
}

AnsiString joined(const std::vector<AnsiString>& parts, const char* ifNone)
{
    if (parts.empty())
        return ifNone;
    AnsiString result = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i)
        result += ", " + parts[i];
    return result;
}

} // namespace

AnsiString BoardSentence()
{
    std::vector<AnsiString> letters;
    for (std::int32_t i = 1; i <= WordLength; ++i)
        letters.push_back(spokenSlot(WordSlots[i - 1]->Caption()));
    std::vector<AnsiString> wrong;
    for (std::int32_t k = 1; k <= WrongCount && k <= MaxWrongLetters; ++k)
        wrong.push_back(WrongSlots[k - 1]->Caption());
    const std::int32_t left = MaxWrongLetters - WrongCount;
    return "Woord: " + joined(letters, "geen letters") + ". Foute letters: " + joined(wrong, "geen") + ". Nog "
        + std::to_string(left) + (left == 1 ? " fout over." : " fouten over.");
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
    if (toolkit::TAnnouncer* announcer = toolkit::TAnnouncer::Find(Form1))
        announcer->Clear();
}
