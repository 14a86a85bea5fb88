// The window's creation handler and its five click handlers: each hands the
// game's work to the engine.

#include "U_Vorrel.h"
#include "engine/Guess.h"
#include "engine/Series.h"

void TForm1::FormCreate(TObject*)
{
    StartRun();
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
