// The window's input handlers: a press shows the button's pressed picture,
// the letter field upper-cases what is typed, and Enter in a field stands for
// the click of its button.

#include "U_Vorrel.h"
#include "toolkit/Dialogs.h"

// --- A press shows the button's pressed picture ------------------------------

void TForm1::Image2MouseDown(TObject*)
{
    Image2->Picture.LoadFromFile("trybutton2.bmp");
}

void TForm1::Image1MouseDown(TObject*)
{
    Image1->Picture.LoadFromFile("nieuwwoord2.bmp");
}

void TForm1::Image5MouseDown(TObject*)
{
    Image5->Picture.LoadFromFile("play2.bmp");
}

void TForm1::Image4MouseDown(TObject*)
{
    Image4->Picture.LoadFromFile("buttonquit2.bmp");
}

void TForm1::Image6MouseDown(TObject*)
{
    Image6->Picture.LoadFromFile("buttonstart2.bmp");
}

void TForm1::Image2DblClick(TObject*)
{
    toolkit::ShowMessage("1 keer klikken is genoeg");
    Image2->Picture.LoadFromFile("vorrel5.bmp");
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
