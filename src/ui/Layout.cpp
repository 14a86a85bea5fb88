// The main window's layout: every control in its creation order, with its
// place, size, font and first content, and the binding of each event to its
// handler.

#include "U_Vorrel.h"
#include "artwork/Artwork.h"

#include <QString>

using toolkit::TImage;
using toolkit::TLabel;

namespace {

// Stand-ins for the designed fonts, from Debian's font packages: a heavy
// condensed face for the display font and a plain sans for the window font.
// The display face is taken in its OpenType build (its foundry "UKWN"), not
// the Type 1 build that the family alone finds: it opens for a tenth of the
// work, before the first frame.
const QString kDisplayFont = QStringLiteral("Nimbus Sans Narrow [UKWN]");
const QString kWindowFont = QStringLiteral("Liberation Sans");

const toolkit::TFont kWindowText{kWindowFont, 11, false};
const toolkit::TFont kLetterSlotText{kDisplayFont, 32, true};
const toolkit::TFont kWrongSlotText{kDisplayFont, 21, false};
const toolkit::TFont kLetterFieldText{kWindowFont, 32, false};
const toolkit::TFont kNameFieldText{kDisplayFont, 21, false};
const toolkit::TFont kLevelText{kDisplayFont, 16, false};

// A picture control with its built-in picture and the Dutch name that
// assistive technology reads for it.
TImage* builtInPicture(QWidget* parent, int left, int top, int width, int height, const char* name,
                       const char* accessibleName)
{
    auto* image = new TImage(parent, left, top, width, height);
    image->Picture.LoadFromResource(artwork::Path(QLatin1String(name) + QLatin1String(".bmp")));
    image->setAccessibleName(QString::fromUtf8(accessibleName));
    return image;
}

TLabel* hiddenSlot(QWidget* parent, int left, int top, const toolkit::TFont& font)
{
    auto* label = new TLabel(parent, left, top, "_", font);
    label->hide();
    return label;
}

} // namespace

TForm1::TForm1()
{
    Form1 = this;
    // The fonts the two text fields lay out with while they are made; the
    // others are loaded when first shown.
    toolkit::PrepareFonts({kWindowText, kNameFieldText});
    setWindowTitle(QStringLiteral("Vorrel"));
    setFont(toolkit::MakeFont(kWindowText));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    SetBounds(24, 29, 1063, 608);

    QWidget* client = ClientSurface();
    Image2 = builtInPicture(client, 16, 272, 209, 137, "Image2", "Probeer deze letter");
    Image3 = builtInPicture(client, 704, 128, 209, 57, "Image3", "Foute letters");
    Image4 = builtInPicture(client, 744, 448, 177, 57, "Image4", "Stoppen");
    for (int k = 0; k < MaxWrongLetters; ++k)
        this->*WrongSlotMembers[k] = hiddenSlot(client, 760 + 24 * (k % 5), 208 + 32 * (k / 5), kWrongSlotText);
    Image1 = builtInPicture(client, 0, 440, 257, 57, "Image1", "Nieuw woord");
    for (int i = 0; i < MaxWordLength; ++i)
        this->*WordSlotMembers[i] = hiddenSlot(client, 240 + 32 * i, 56, kLetterSlotText);
    Image5 = builtInPicture(client, 704, 384, 257, 57, "Image5", "Speel opnieuw");
    Image7 = builtInPicture(client, 264, 120, 497, 385, "Image7", "Galg");
    Image11 = builtInPicture(client, 16, 144, 217, 41, "Image11", "Vul hier je letter in");
    // Under the start panel until the first game: its font waits until then.
    Edit1 = new TEdit(client, 96, 200, 41, 45, kLetterFieldText, true);
    Edit1->SetMaxLength(1);
    Edit1->SetText("?");
    Edit1->setAccessibleName(QStringLiteral("Letter"));

    Panel1 = new TPanel(client, 0, 0, 1057, 585);
    Image6 = builtInPicture(Panel1, 632, 472, 169, 49, "Image6", "Start");
    Image8 = builtInPicture(Panel1, 608, 192, 201, 57, "Image8", "Kies een niveau");
    Image9 = builtInPicture(Panel1, 608, 352, 217, 49, "Image9", "Vul je naam in");
    JvGIFAnimator2 = new TJvGIFAnimator(Panel1, artwork::Path(QStringLiteral("vorrel.gif")), 168, 168);
    Image10 = builtInPicture(Panel1, 312, 0, 441, 185, "Image10", "Vorrel!");
    Edit2 = new TEdit(Panel1, 624, 416, 193, 33, kNameFieldText);
    Edit2->setAccessibleName(QStringLiteral("Naam"));
    RadioButton1 = new TRadioButton(Panel1, 632, 272, 209, 25, "Makkelijke woordjes", kLevelText);
    RadioButton1->setChecked(true);
    RadioButton2 = new TRadioButton(Panel1, 632, 304, 201, 33, "Moeilijke woordjes", kLevelText);
    CheckBox1 = new TCheckBox(Panel1, 672, 544, 97, 17, "Geluid aan?", kWindowText);
    CheckBox1->setChecked(true);

    StatusBar1 = new TStatusBar(this, 20, {250, 250, 250, 0});
    SetStatusBar(StatusBar1);
    UpdateScrollRange();

    // The letter field lies under the start panel while it shows: it must take
    // no focus then, or typing and Enter would reach a hidden field.
    Panel1->OnVisibleChange = [this] {
        const bool covered = toolkit::IsControlVisible(Panel1);
        Edit1->setFocusPolicy(covered ? Qt::NoFocus : Qt::StrongFocus);
        Edit1->SetCovered(covered);
        (covered ? Edit2 : Edit1)->SetFocus();
    };
    Panel1->OnVisibleChange();

    OnCreate = [this] { FormCreate(this); };
    Image2->OnClick = [this](TObject*) { Image2Click(this); };
    Image2->OnDblClick = [this](TObject*) { Image2DblClick(this); };
    Image2->OnMouseDown = [this](TObject*) { Image2MouseDown(this); };
    Image4->OnClick = [this](TObject*) { Image4Click(this); };
    Image4->OnMouseDown = [this](TObject*) { Image4MouseDown(this); };
    Image1->OnClick = [this](TObject*) { Image1Click(this); };
    Image1->OnMouseDown = [this](TObject*) { Image1MouseDown(this); };
    Image5->OnClick = [this](TObject*) { Image5Click(this); };
    Image5->OnMouseDown = [this](TObject*) { Image5MouseDown(this); };
    Edit1->OnChange = [this](TObject*) { Edit1Change(this); };
    Edit1->OnKeyPress = [this](TObject*, char key) { Edit1KeyPress(this, key); };
    Image6->OnClick = [this](TObject*) { Image6Click(this); };
    Image6->OnMouseDown = [this](TObject*) { Image6MouseDown(this); };
    Edit2->OnKeyPress = [this](TObject*, char key) { Edit2KeyPress(this, key); };

    // Keys for the buttons no field leads to: new word, play again, quit.
    // Plain characters belong to the focused field, so each has a modifier.
    Image1->SetShortcut("Ctrl+N");
    Image5->SetShortcut("Ctrl+R");
    Image4->SetShortcut("Ctrl+Q");
    // The signs a field's Enter stands for name it too, so every key shows
    // on screen.
    Image2->ShowKey(QStringLiteral("Enter"));
    Image6->ShowKey(QStringLiteral("Enter"));
    // On a small screen a field shows with the sign its Enter stands for.
    Edit1->SetEnterButton(Image2);
    Edit2->SetEnterButton(Image6);
}
