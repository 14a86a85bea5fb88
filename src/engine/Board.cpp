/*
 * Turns the shared word state into captions and visibility on the window's labels, which StartRun
 * must have put in the slot arrays first.
 */
#include "Board.h"

#include "Spoken.h"
#include "U_Vorrel.h"

using toolkit::AnsiString;
using toolkit::TLabel;

void RevealWord()
{
    // WordLength may exceed neither CurrentWord's size nor 24, as both are indexed by it.
    for (std::int32_t i = 1; i <= WordLength; ++i)
        WordSlots[i - 1]->SetCaption(AnsiString(1, CurrentWord[static_cast<std::size_t>(i - 1)]));
}

void ClearSlots()
{
    for (TLabel* slot : WrongSlots)
        slot->SetCaption("");
    for (TLabel* slot : WordSlots) {
        slot->SetCaption("_");
        slot->hide();
    }
}

void ShowStartPanel()
{
    Form1->Panel1->show();
    Form1->RadioButton1->show();
    Form1->RadioButton2->show();
    WithdrawBoard();
}
