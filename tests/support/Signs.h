#pragma once
// The five picture signs that act as buttons, listed once for every test that
// goes through them: the control, the picture files its press and its click
// load, the name assistive technology reads, its key, and the tool tip that
// shows the key on screen.

#include <QString>

struct Sign {
    const char* label; // a test row's name
    const char* control; // the window's control
    const char* pressed; // loaded when a mouse button goes down on it
    const char* released; // loaded first by its click
    const char* name; // what assistive technology reads
    const char* key; // its key, in Qt's portable form; empty where a field's Enter leads to it
    const char* tip; // shown while the mouse rests on it
    bool onStartPanel;

    QString Control() const { return QString::fromLatin1(control); }
    QString Pressed() const { return QString::fromLatin1(pressed); }
    QString Released() const { return QString::fromLatin1(released); }
};

inline constexpr Sign kSigns[] = {
    {"try", "Image2", "trybutton2.bmp", "trybutton1.bmp", "Probeer deze letter", "", "Probeer deze letter (Enter)",
     false},
    {"new word", "Image1", "nieuwwoord2.bmp", "nieuwwoord1.bmp", "Nieuw woord", "Ctrl+N", "Nieuw woord (Ctrl+N)", false},
    {"play again", "Image5", "play2.bmp", "play1.bmp", "Speel opnieuw", "Ctrl+R", "Speel opnieuw (Ctrl+R)", false},
    {"quit", "Image4", "buttonquit2.bmp", "buttonquit1.bmp", "Stoppen", "Ctrl+Q", "Stoppen (Ctrl+Q)", false},
    {"start", "Image6", "buttonstart2.bmp", "buttonstart1.bmp", "Start", "", "Start (Enter)", true},
};
