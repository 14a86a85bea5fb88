#pragma once
// The main unit: the main window TForm1 with its controls and handlers, the
// word-list types and the game state shared by every handler. The engine
// reads and writes what is declared here; the handlers that call the engine
// are defined in ui/, above it.

#include "toolkit/AnsiString.h"
#include "toolkit/AnsiStringArray.h"
#include "toolkit/Controls.h"
#include "toolkit/Edit.h"
#include "toolkit/Form.h"
#include "toolkit/GifAnimator.h"

#include <array>
#include <cstdint>

/// The window and its handlers, all defined in ui/: the constructor (every
/// control with its place and event bindings) in ui/Layout.cpp, the input
/// handlers (presses, double click, field keys and changes) in ui/Input.cpp,
/// the creation and click handlers, which run the game, in ui/Handlers.cpp.
class TForm1 : public toolkit::TForm {
    Q_OBJECT
public:
    // The control types by the names the declarations below use, in this
    // class's scope only.
    using TCheckBox = toolkit::TCheckBox;
    using TEdit = toolkit::TEdit;
    using TImage = toolkit::TImage;
    using TJvGIFAnimator = toolkit::TJvGIFAnimator;
    using TLabel = toolkit::TLabel;
    using TObject = toolkit::TObject;
    using TPanel = toolkit::TPanel;
    using TRadioButton = toolkit::TRadioButton;
    using TStatusBar = toolkit::TStatusBar;

    /// Builds every control in its creation order; FormCreate runs after.
    TForm1();

    TEdit* Edit1;
    TImage* Image2;
    TImage* Image3;
    TImage* Image4;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label9;
    TLabel* Label10;
    TLabel* Label11;
    TLabel* Label12;
    TLabel* Label13;
    TLabel* Label14;
    TLabel* Label15;
    TLabel* Label16;
    TLabel* Label17;
    TLabel* Label18;
    TLabel* Label19;
    TLabel* Label20;
    TLabel* Label21;
    TLabel* Label22;
    TLabel* Label23;
    TLabel* Label24;
    TLabel* Label25;
    TLabel* Label26;
    TLabel* Label27;
    TLabel* Label28;
    TLabel* Label29;
    TLabel* Label30;
    TLabel* Label31;
    TLabel* Label32;
    TLabel* Label33;
    TLabel* Label34;
    TImage* Image1;
    TPanel* Panel1;
    TEdit* Edit2;
    TImage* Image5;
    TImage* Image6;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TImage* Image7;
    TImage* Image8;
    TImage* Image9;
    TJvGIFAnimator* JvGIFAnimator2;
    TImage* Image10;
    TImage* Image11;
    TStatusBar* StatusBar1;
    TCheckBox* CheckBox1;

    void Image2MouseDown(TObject* Sender);
    void Image4Click(TObject* Sender);
    void Image4MouseDown(TObject* Sender);
    void FormCreate(TObject* Sender);
    void Image2Click(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void Image1Click(TObject* Sender);
    void Image1MouseDown(TObject* Sender);
    void Image2DblClick(TObject* Sender);
    void Image6Click(TObject* Sender);
    void Image6MouseDown(TObject* Sender);
    void Image5Click(TObject* Sender);
    void Image5MouseDown(TObject* Sender);
    void Edit1KeyPress(TObject* Sender, char Key);
    void Edit2KeyPress(TObject* Sender, char Key);
};

extern TForm1* Form1;

// --- Word lists: one entry per line of their file, stored exactly as read ----

/// The window has this many letter slots: a longer entry is never played.
inline constexpr std::int32_t MaxWordLength = 24;

/// The easy list; a type of its own, of the same shape as the hard list.
struct TmakkelijkeWoordjes : toolkit::AnsiStringArray {};
/// The hard list.
struct TmoeilijkeWoordjes : toolkit::AnsiStringArray {};

extern TmakkelijkeWoordjes EasyWords;
extern std::int32_t EasyCount;
extern TmoeilijkeWoordjes HardWords;
extern std::int32_t HardCount;

/// How many entries can be played (at most MaxWordLength characters); a
/// word is drawn among these only.
extern std::int32_t EasyPlayable;
extern std::int32_t HardPlayable;

// --- The current game and the series -----------------------------------------

constexpr std::int32_t MaxWrongLetters = 10;

extern toolkit::AnsiString CurrentWord;
extern std::int32_t WordLength;
extern toolkit::AnsiString WordCopy;
/// The window's letter slots and wrong-letter slots, in order, as the
/// members of the window that hold them: the window's creation makes each
/// slot through its member here, and the start of a run fills WordSlots and
/// WrongSlots from the same members.
using TSlotMember = toolkit::TLabel* TForm1::*;
inline constexpr std::array<TSlotMember, MaxWordLength> WordSlotMembers = {
    &TForm1::Label1,  &TForm1::Label2,  &TForm1::Label3,  &TForm1::Label4,  &TForm1::Label5,  &TForm1::Label6,
    &TForm1::Label7,  &TForm1::Label8,  &TForm1::Label9,  &TForm1::Label10, &TForm1::Label11, &TForm1::Label12,
    &TForm1::Label13, &TForm1::Label14, &TForm1::Label15, &TForm1::Label16, &TForm1::Label17, &TForm1::Label18,
    &TForm1::Label19, &TForm1::Label20, &TForm1::Label21, &TForm1::Label22, &TForm1::Label23, &TForm1::Label24};
inline constexpr std::array<TSlotMember, MaxWrongLetters> WrongSlotMembers = {
    &TForm1::Label25, &TForm1::Label26, &TForm1::Label27, &TForm1::Label28, &TForm1::Label29,
    &TForm1::Label30, &TForm1::Label31, &TForm1::Label32, &TForm1::Label33, &TForm1::Label34};
/// Letter slot i (1 to 24) is WordSlots[i - 1].
extern std::array<toolkit::TLabel*, MaxWordLength> WordSlots;
/// Wrong-letter slot k (1 to 10) is WrongSlots[k - 1].
extern std::array<toolkit::TLabel*, MaxWrongLetters> WrongSlots;
extern toolkit::AnsiString UsedLetters;
extern std::int32_t WrongCount;
extern std::int32_t HitCount;
extern std::int32_t DistinctCount;
extern std::int32_t GamesWon;
extern std::int32_t GamesLost;
extern toolkit::AnsiString PlayerName;
extern bool SoundOn;
extern std::int32_t Level;
/// Whether the current game's loss has been counted: a stage picture that
/// failed after the tenth wrong letter must not let one game count twice.
extern bool LossCounted;

/// Puts every variable above at its value at program start: the window's
/// creation begins the run's state here.
void ResetGameState();
