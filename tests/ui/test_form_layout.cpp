// The main window as created: every control's class, parent, place, size,
// visibility, stacking position and accessible name; the start state and what
// is drawn (colour, fonts, status-bar panels); focus; resizing; and a
// creation that fails to read a word list.

#include "GameFixture.h"

#include <QAccessible>
#include <QLabel>
#include <QRadioButton>
#include <QRawFont>
#include <QStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using toolkit::TLabel;

namespace {

const QString kDisplayFamily = QStringLiteral("Nimbus Sans Narrow");

// What one control must look like once the window is created. The order of the rows matters too:
// controls() derives the expected stacking from it, so a new row belongs where its control is
// created.
struct Row {
    const char* name;
    const char* className;
    // Picks the expected parent: Panel1 when true, the client surface when false. The geometry is
    // relative to that parent.
    bool onPanel;
    QRect geometry; // labels size themselves: only their corner is checked
    // A control that merely lies under the start panel still counts as visible, as Image2 does;
    // the slot labels are really hidden.
    bool visible;
    // Null skips the name check, as in the rows of the labels, Panel1 and JvGIFAnimator2.
    const char* accessibleName = nullptr; // what assistive technology reads; labels read their caption
};

// Creation order, window-level controls first, then the start panel's children.
const Row kControls[] = {
    {"Image2", "TImage", false, {16, 272, 209, 137}, true, "Probeer deze letter"},
    {"Image3", "TImage", false, {704, 128, 209, 57}, true, "Foute letters"},
    {"Image4", "TImage", false, {744, 448, 177, 57}, true, "Stoppen"},
    {"Label25", "TLabel", false, {760, 208, 0, 0}, false},
    {"Label26", "TLabel", false, {784, 208, 0, 0}, false},
    {"Label27", "TLabel", false, {808, 208, 0, 0}, false},
    {"Label28", "TLabel", false, {832, 208, 0, 0}, false},
    {"Label29", "TLabel", false, {856, 208, 0, 0}, false},
    {"Label30", "TLabel", false, {760, 240, 0, 0}, false},
    {"Label31", "TLabel", false, {784, 240, 0, 0}, false},
    {"Label32", "TLabel", false, {808, 240, 0, 0}, false},
    {"Label33", "TLabel", false, {832, 240, 0, 0}, false},
    {"Label34", "TLabel", false, {856, 240, 0, 0}, false},
    {"Image1", "TImage", false, {0, 440, 257, 57}, true, "Nieuw woord"},
    {"Label1", "TLabel", false, {240, 56, 0, 0}, false},
    {"Label2", "TLabel", false, {272, 56, 0, 0}, false},
    {"Label3", "TLabel", false, {304, 56, 0, 0}, false},
    {"Label4", "TLabel", false, {336, 56, 0, 0}, false},
    {"Label5", "TLabel", false, {368, 56, 0, 0}, false},
    {"Label6", "TLabel", false, {400, 56, 0, 0}, false},
    {"Label7", "TLabel", false, {432, 56, 0, 0}, false},
    {"Label8", "TLabel", false, {464, 56, 0, 0}, false},
    {"Label9", "TLabel", false, {496, 56, 0, 0}, false},
    {"Label10", "TLabel", false, {528, 56, 0, 0}, false},
    {"Label11", "TLabel", false, {560, 56, 0, 0}, false},
    {"Label12", "TLabel", false, {592, 56, 0, 0}, false},
    {"Label13", "TLabel", false, {624, 56, 0, 0}, false},
    {"Label14", "TLabel", false, {656, 56, 0, 0}, false},
    {"Label15", "TLabel", false, {688, 56, 0, 0}, false},
    {"Label16", "TLabel", false, {720, 56, 0, 0}, false},
    {"Label17", "TLabel", false, {752, 56, 0, 0}, false},
    {"Label18", "TLabel", false, {784, 56, 0, 0}, false},
    {"Label19", "TLabel", false, {816, 56, 0, 0}, false},
    {"Label20", "TLabel", false, {848, 56, 0, 0}, false},
    {"Label21", "TLabel", false, {880, 56, 0, 0}, false},
    {"Label22", "TLabel", false, {912, 56, 0, 0}, false},
    {"Label23", "TLabel", false, {944, 56, 0, 0}, false},
    {"Label24", "TLabel", false, {976, 56, 0, 0}, false},
    {"Image5", "TImage", false, {704, 384, 257, 57}, true, "Speel opnieuw"},
    {"Image7", "TImage", false, {264, 120, 497, 385}, true, "Galg"},
    {"Image11", "TImage", false, {16, 144, 217, 41}, true, "Vul hier je letter in"},
    {"Edit1", "TEdit", false, {96, 200, 41, 45}, true, "Letter"},
    {"Panel1", "TPanel", false, {0, 0, 1057, 585}, true},
    {"Image6", "TImage", true, {632, 472, 169, 49}, true, "Start"},
    {"Image8", "TImage", true, {608, 192, 201, 57}, true, "Kies een niveau"},
    {"Image9", "TImage", true, {608, 352, 217, 49}, true, "Vul je naam in"},
    {"JvGIFAnimator2", "TJvGIFAnimator", true, {168, 168, 400, 400}, true},
    {"Image10", "TImage", true, {312, 0, 441, 185}, true, "Vorrel!"},
    {"Edit2", "TEdit", true, {624, 416, 193, 33}, true, "Naam"},
    {"RadioButton1", "TRadioButton", true, {632, 272, 209, 25}, true, "Makkelijke woordjes"},
    {"RadioButton2", "TRadioButton", true, {632, 304, 201, 33}, true, "Moeilijke woordjes"},
    {"CheckBox1", "TCheckBox", true, {672, 544, 97, 17}, true, "Geluid aan?"},
};

// Splits siblings into the two stacking groups: these classes lie below all others under the same
// parent, whatever the creation order. Takes the class name without its namespace.
bool isDrawnClass(const QString& className)
{
    return className == "TImage" || className == "TLabel" || className == "TJvGIFAnimator";
}

// Two easy words and one hard word, so that startState can tell the two counts apart.
const QByteArray kEasy = "AAP\nNOOT\n";
const QByteArray kHard = "OLIFANT\n";

} // namespace

class TestFormLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // clang-format off
    void controls_data()
    {
        // Only the index travels through the data table: an int needs no metatype registration,
        // and controls() needs the whole of kControls anyway to work out the stacking.
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kControls)); ++i)
            QTest::newRow(kControls[i].name) << i;
    }
    // clang-format on

    void controls()
    {
        QFETCH(int, row);
        GameFixture game(kEasy, kHard);
        TForm1* form = game.form();
        const Row& expected = kControls[row];
        QWidget* widget = game.control(expected.name);
        // A failed check leaves the test here, before the pointer is used below.
        QVERIFY(widget);
        // Keeps what follows the last "::", so a class in a namespace matches its bare name in the
        // table; a name without "::" stays whole.
        QCOMPARE(QString(widget->metaObject()->className()).section("::", -1), QString(expected.className));
        QCOMPARE(widget->parentWidget(),
                 expected.onPanel ? static_cast<QWidget*>(form->Panel1) : form->ClientSurface());
        if (QString(expected.className) == "TLabel")
            QCOMPARE(widget->pos(), expected.geometry.topLeft());
        else
            QCOMPARE(widget->geometry(), expected.geometry);
        QCOMPARE(toolkit::IsControlVisible(widget), expected.visible);
        if (expected.accessibleName)
            QCOMPARE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name),
                     QString::fromUtf8(expected.accessibleName));

        // Stacking: drawn controls in creation order, then windowed ones.
        QList<const Row*> siblings;
        // Two passes over the table give the expected order, bottom to top. On the panel that is
        // Image6, Image8, Image9, JvGIFAnimator2 and Image10 at 0 to 4, then Edit2 at 5. At window
        // level 41 drawn controls come first, then Edit1 at 41 and Panel1 at 42, on top of the
        // whole board.
        for (const Row& other : kControls)
            if (other.onPanel == expected.onPanel && isDrawnClass(other.className))
                siblings << &other;
        for (const Row& other : kControls)
            if (other.onPanel == expected.onPanel && !isDrawnClass(other.className))
                siblings << &other;
        // Qt keeps a widget's children in stacking order, the topmost last. Objects that are no
        // widgets are left out, since they would shift the positions. A widget missing from
        // kControls shifts those above it and makes their rows fail.
        QList<QWidget*> actual;
        for (QObject* child : widget->parentWidget()->children())
            if (auto* w = qobject_cast<QWidget*>(child))
                actual << w;
        // Compares places by address, which works because `expected` is a reference into
        // kControls; a copy would not be found among the siblings.
        QCOMPARE(actual.indexOf(widget), siblings.indexOf(&expected));
    }

    void startState()
    {
        GameFixture game(kEasy, kHard);
        TForm1* form = game.form();
        QCOMPARE(form->windowTitle(), QStringLiteral("Vorrel"));
        QCOMPARE(form->size(), QSize(1063, 608));
        // The bar takes the lowest 20 pixels of the window: 608 - 20 = 588.
        QCOMPARE(form->StatusBar1->geometry(), QRect(0, 588, 1063, 20));
        QCOMPARE(game.panel(0), QString());
        QCOMPARE(game.panel(1), QStringLiteral("Gewonnen: 0 keer."));
        QCOMPARE(game.panel(2), QStringLiteral("Verloren: 0 keer."));
        QCOMPARE(game.panel(3), QString());
        QCOMPARE(form->Edit1->text(), QStringLiteral("?"));
        QCOMPARE(form->Edit1->maxLength(), 1);
        QCOMPARE(form->Edit2->text(), QString());
        QVERIFY(form->RadioButton1->isChecked());
        QVERIFY(!form->RadioButton2->isChecked());
        QVERIFY(form->CheckBox1->isChecked());
        // The slots already hold their placeholder while hidden, so the caption is checked apart
        // from the visibility.
        for (TLabel* slot : WordSlots)
            QCOMPARE(slot->Caption(), std::string("_"));
        for (TLabel* slot : WrongSlots)
            QCOMPARE(slot->Caption(), std::string("_"));
        QCOMPARE(EasyCount, 2);
        QCOMPARE(HardCount, 1);
        QCOMPARE(Level, 0);
        // The size of the picture itself, not of the control, which is 497 by 385.
        QCOMPARE(form->Image7->Picture.Image().size(), QSize(400, 400));
        // Opening the window by itself must leave nothing in the recorder.
        QVERIFY(game.recorder().log.isEmpty());

        // What is drawn: a white window behind the start panel and, once it is
        // gone, behind the board; status-bar panels 250 pixels wide, the last
        // one taking the rest, each showing its text as plain text.
        QCOMPARE(form->ClientSurface()->grab().toImage().pixelColor(100, 100), QColor(Qt::white));
        // Direct children only, so that a label nested deeper would not be counted as a panel.
        const QList<QLabel*> panels = form->StatusBar1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(panels.size(), 4);
        // Three panels of 250 end at 750, which leaves 1063 - 750 = 313 for the last.
        const QRect panelRects[] = {{0, 0, 250, 20}, {250, 0, 250, 20}, {500, 0, 250, 20}, {750, 0, 313, 20}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(panels[i]->geometry(), panelRects[i]);
            QCOMPARE(panels[i]->textFormat(), Qt::PlainText);
        }
        // With the panel gone the same point shows the board's background: no board control covers
        // (100, 100), as Image11 starts at y 144 and the word slots at x 240.
        form->Panel1->hide();
        QCOMPARE(form->ClientSurface()->grab().toImage().pixelColor(100, 100), QColor(Qt::white));
    }

    void fonts()
    {
        GameFixture game(kEasy, kHard);
        TForm1* form = game.form();
        QCOMPARE(WordSlots[0]->font().pixelSize(), 32);
        QVERIFY(WordSlots[0]->font().bold());
        QCOMPARE(WrongSlots[0]->font().pixelSize(), 21);
        QVERIFY(!WrongSlots[0]->font().bold());
        QCOMPARE(form->Edit1->font().pixelSize(), 32);
        QCOMPARE(form->Edit2->font().pixelSize(), 21);
        QCOMPARE(form->RadioButton1->font().pixelSize(), 16);
        QCOMPARE(form->CheckBox1->font().pixelSize(), 11);
        const QString display = kDisplayFamily;
        const QString window = QStringLiteral("Liberation Sans");
        const std::pair<QWidget*, QString> families[] = {
            {form, window},
            {WordSlots[0], display},
            {WrongSlots[0], display},
            {form->Edit1, window},
            {form->Edit2, display},
            {form->RadioButton1, display},
            {form->CheckBox1, window},
            {form->StatusBar1, window},
        };
        // The family drawn with, without the foundry fontconfig may add ("[urw]").
        for (const auto& [widget, family] : families)
            QCOMPARE(QFontInfo(widget->font()).family().section(QStringLiteral(" ["), 0, 0), family);
        // The stand-ins are installed, so no silent fallback to another family.
        QVERIFY(QFontInfo(WordSlots[0]->font()).family().startsWith(kDisplayFamily));
        QVERIFY(QFontInfo(form->Edit1->font()).family().startsWith(form->Edit1->font().family()));
        // The display face is its OpenType build (a CFF outline table), which
        // opens for a tenth of the Type 1 build's work before the first frame.
        for (QWidget* widget : {static_cast<QWidget*>(WordSlots[0]), static_cast<QWidget*>(WrongSlots[0]),
                                static_cast<QWidget*>(form->Edit2), static_cast<QWidget*>(form->RadioButton1)})
            QVERIFY2(!QRawFont::fromFont(widget->font()).fontTable("CFF ").isEmpty(), widget->objectName().toUtf8());
    }

    // The level choice's captions, in the display face, lie inside their
    // controls beside the round box (labels size themselves to their caption).
    void captionsInsideTheirBoxes()
    {
        GameFixture game(kEasy, kHard);
        TForm1* form = game.form();
        for (QRadioButton* choice : {static_cast<QRadioButton*>(form->RadioButton1),
                                     static_cast<QRadioButton*>(form->RadioButton2)}) {
            const int box = choice->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, choice)
                + choice->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, choice);
            const QRect ink = QFontMetrics(choice->font()).boundingRect(choice->text());
            QVERIFY2(box + ink.width() <= choice->width() && ink.height() <= choice->height(),
                     qPrintable(choice->text()));
        }
    }

    // The name field has the focus; the covered letter field takes none.
    void focusWhileStartPanelShows()
    {
        GameFixture game(kEasy, kHard);
        TForm1* form = game.form();
        // A widget has the focus only in an active window, so the checks below must wait for that.
        QVERIFY(QTest::qWaitForWindowActive(form));
        QVERIFY(form->Edit2->hasFocus());
        QCOMPARE(form->Edit1->focusPolicy(), Qt::NoFocus);
        // Tab goes round the start panel's controls, never into the letter field.
        for (int i = 0; i < 6; ++i) {
            // The receiver is looked up anew for each press, because Tab moves the focus. Six
            // presses are more than the panel's four windowed controls, enough to come round
            // again.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != form->Edit1);
        }
    }

    // A click on the left part of the play-again and quit buttons lands on the stage picture.
    void stagePictureLiesOverButtons()
    {
        GameFixture game(kEasy, kHard);
        TForm1* form = game.form();
        // childAt() finds the topmost visible child, which would be the start panel as long as it
        // shows.
        form->Panel1->hide();
        QWidget* surface = form->ClientSurface();
        // Image7 spans x 264 to 760 (264 + 497 = 761 is the first pixel outside) and is created
        // after both buttons, so it lies above them. Hence 704 + 56 = 760 still hits it and 704 +
        // 57 = 761 reaches Image5; for Image4 the border is at 744 + 16.
        QCOMPARE(surface->childAt(704 + 56, 400), form->Image7);
        QCOMPARE(surface->childAt(704 + 57, 400), form->Image5);
        QCOMPARE(surface->childAt(744 + 16, 460), form->Image7);
        QCOMPARE(surface->childAt(744 + 17, 460), form->Image4);
    }

    // Only the status bar follows the window; a small window scrolls.
    void resizing()
    {
        GameFixture game(kEasy, kHard);
        TForm1* form = game.form();
        auto* scroll = form->findChild<QScrollArea*>();
        // At its first size the window has room for the whole 1057 by 585 start panel, so nothing
        // scrolls.
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        // The scrolling client area ends where the status bar begins.
        QCOMPARE(scroll->geometry(), QRect(0, 0, 1063, 588));
        form->resize(600, 400);
        // Retried, because the scroll bar may appear only once the event loop has handled the
        // resize.
        QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        // The status bar keeps its 20 pixels: 400 - 20 = 380 remain for the scroll area.
        QCOMPARE(scroll->geometry(), QRect(0, 0, 600, 380));
        QCOMPARE(form->StatusBar1->geometry(), QRect(0, 380, 600, 20));
        QCOMPARE(form->Image7->geometry(), QRect(264, 120, 497, 385));
        form->resize(1400, 800);
        QCOMPARE(form->StatusBar1->geometry(), QRect(0, 780, 1400, 20));
        // right() is the last pixel inside, so a panel reaching the edge of a 1400 pixel window
        // ends at 1399.
        QCOMPARE(form->StatusBar1->PanelRect(3).right(), 1399);
        QCOMPARE(form->Panel1->geometry(), QRect(0, 0, 1057, 585));
    }

    // A missing word list is reported and the window still opens with both lists empty.
    void missingHardListStillOpensWindow()
    {
        GameFixture game(kEasy, kHard);
        // This first form has already read both lists. The second one below is created after the
        // file is gone and so meets the failure.
        game.form()->close();
        GameFixture::removeFile("moeilijkewoordjes.txt");
        // Stands before the form and its DoCreate(), so that the error raised during creation is
        // recorded.
        Recorder recorder;
        TForm1 form;
        form.DoCreate();
        QCOMPARE(recorder.errors(), QStringList{"File not found."});
        // The easy list is empty too, although its file is still there: one unreadable list
        // empties both.
        QCOMPARE(EasyCount, 0);
        QCOMPARE(HardCount, 0);
        // Creation goes on past the failed read: the status texts are set and the slots point at
        // this form's own labels, not at those of the closed one.
        QCOMPARE(toolkit::AnsiToUnicode(form.StatusBar1->PanelText(1)), QStringLiteral("Gewonnen: 0 keer."));
        QCOMPARE(toolkit::AnsiToUnicode(form.StatusBar1->PanelText(2)), QStringLiteral("Verloren: 0 keer."));
        QCOMPARE(WordSlots[23], form.Label24);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
};

// Makes a full QApplication, which widgets need.
QTEST_MAIN(TestFormLayout)
#include "test_form_layout.moc"
