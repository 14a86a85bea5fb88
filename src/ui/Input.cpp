// The window's input handlers: a press shows the button's pressed picture,
// the letter field upper-cases what is typed, and Enter in a field stands for
// the click of its button.

#include "U_Vorrel.h"
#include "toolkit/Dialogs.h"
#include "ui/Files.h"

// --- A press shows the button's pressed picture ------------------------------

void TForm1::Image2MouseDown(TObject*)
{
    LoadPicture(Image2, "trybutton2.bmp");
}

void TForm1::Image1MouseDown(TObject*)
{
    LoadPicture(Image1, "nieuwwoord2.bmp");
}

void TForm1::Image5MouseDown(TObject*)
{
    LoadPicture(Image5, "play2.bmp");
}

void TForm1::Image4MouseDown(TObject*)
{
    LoadPicture(Image4, "buttonquit2.bmp");
}

void TForm1::Image6MouseDown(TObject*)
{
    LoadPicture(Image6, "buttonstart2.bmp");
}

void TForm1::Image2DblClick(TObject*)
{
    toolkit::ShowMessage("1 keer klikken is genoeg");
    LoadPicture(Image2, "vorrel5.bmp");
}

// --- The fields --------------------------------------------------------------

void TForm1::Edit1Change(TObject*)
{
    Edit1->SetText(toolkit::UpperCase(Edit1->Text()));
}

void TForm1::Edit1KeyPress(TObject*, char Key)
{
    if (Key == '\r')
        Form1->Image2Click(Form1);
}

void TForm1::Edit2KeyPress(TObject*, char Key)
{
    if (Key == '\r')
        Form1->Image6Click(Form1);
}
