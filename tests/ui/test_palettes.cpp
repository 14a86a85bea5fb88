// The window under the desktop's palette: the text on its white surfaces
// (the 34 labels, the level choice's and the sound box's captions, in every
// text colour a style may draw them in) stays readable on white under light,
// dark and high-contrast palettes, also when the palette changes while the
// game runs, and the boxes of the level choice and the sound box stand out
// from the white; what has a background of its own (the fields, the status
// bar) follows the desktop, with the fields' selected text readable on the
// desktop's highlight; a light desktop's colours are exactly those the
// window always had, but for a faint selection and faint boxes.

#include "GameFixture.h"
#include "toolkit/Colours.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

using toolkit::ContrastRatio;
using toolkit::TEdit;
using toolkit::TLabel;

namespace {

struct Scheme {
    QColor window, text, base, button;
    // The style's own unless given (Fusion's: white on a mid blue).
    QColor highlight = {}, highlightedText = {};
};

// A desktop palette: every text role in `text`, on backgrounds of its own.
QPalette desktopPalette(const Scheme& scheme)
{
    QPalette palette(scheme.button, scheme.window);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        palette.setColor(role, scheme.text);
    palette.setColor(QPalette::Base, scheme.base);
    if (scheme.highlight.isValid()) {
        palette.setColor(QPalette::Highlight, scheme.highlight);
        palette.setColor(QPalette::HighlightedText, scheme.highlightedText);
    }
    return palette;
}

QPalette namedPalette(const QString& name)
{
    // Plain Fusion: white selected text on a mid blue, 3.69:1.
    if (name == "light")
        return QApplication::style()->standardPalette();
    // A KDE-like dark scheme (qt6ct's "darker"): white text.
    if (name == "dark")
        return desktopPalette({"#222020", "#ffffff", "#3d3d3d", "#424245"});
    // GNOME's dark style (Adwaita-Dark): a slightly grey white.
    if (name == "adwaita dark")
        return desktopPalette({"#353535", "#eeeeec", "#2d2d2d", "#353535"});
    if (name == "high contrast")
        return desktopPalette({Qt::black, Qt::white, Qt::black, Qt::black, Qt::white, Qt::black});
    // Selected text the desktop makes readable (white on dark teal, 6.2:1)
    // is kept; on a pale highlight it turns black.
    if (name == "dark, teal highlight")
        return desktopPalette({"#222020", "#ffffff", "#3d3d3d", "#424245", "#1d6a7a", "#ffffff"});
    if (name == "light, pale highlight")
        return desktopPalette({"#f0f0f0", "#000000", "#ffffff", "#e0e0e0", "#a8c8f0", "#ffffff"});
    // Selected text that reads on its highlight but not at the strictest
    // level (its grey white on a dark blue, 5.8:1) stays the desktop's, not
    // white.
    if (name == "adwaita dark, blue highlight")
        return desktopPalette({"#353535", "#eeeeec", "#2d2d2d", "#353535", "#215d9c", "#eeeeec"});
    // Light desktops whose text is not black: kept where readable on white
    // (dark blue, 14:1), black where not (this grey is 5.7:1).
    if (name == "dark blue text")
        return desktopPalette({"#f0f0f0", "#1a237e", "#f8f8f8", "#e0e0e0"});
    if (name == "grey text")
        return desktopPalette({"#f0f0f0", "#666666", "#ffffff", "#e0e0e0"});
    // The light palette with grey fields (black reads on them at 7.3:1): the
    // check box's field stands out from white by itself (3.2:1), its
    // boundary needs no shade of its own then; on white fields it does.
    if (name == "light, grey fields") {
        QPalette palette = QApplication::style()->standardPalette();
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::Base, "#989898");
        return palette;
    }
    // The light palette with only the text colour that the window keeps
    // readable changed: nothing else of the window changes with it.
    if (name == "light, blue window text") {
        QPalette palette = QApplication::style()->standardPalette();
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::WindowText, "#1a237e");
        return palette;
    }
    return {};
}

// The text on the white surfaces.
QList<QWidget*> textOnWhite(const TForm1* form)
{
    QList<QWidget*> result;
    for (TLabel* slot : WordSlots)
        result << slot;
    for (TLabel* slot : WrongSlots)
        result << slot;
    return result << form->RadioButton1 << form->RadioButton2 << form->CheckBox1;
}

// The text colour the window must use on white under `desktop`.
QColor expectedText(const QPalette& desktop, QPalette::ColorGroup group, QPalette::ColorRole role)
{
    const QColor text = desktop.color(group, role);
    return ContrastRatio(text, Qt::white) >= 7.0 ? text : QColor(Qt::black);
}

// The selected text's colour a field must use under `desktop`.
QColor expectedSelectedText(const QPalette& desktop, QPalette::ColorGroup group)
{
    const QColor highlight = desktop.color(group, QPalette::Highlight);
    const QColor text = desktop.color(group, QPalette::HighlightedText);
    if (ContrastRatio(text, highlight) >= 4.5)
        return text;
    return ContrastRatio(Qt::black, highlight) >= ContrastRatio(Qt::white, highlight) ? QColor(Qt::black)
                                                                                      : QColor(Qt::white);
}

// Every text colour and every drawn text pixel on white is readable, so is
// the mark in a radio button's or check box's box, and the fields and the
// status bar keep the desktop's colours.
void checkColours(TForm1* form, const QPalette& desktop)
{
    for (QWidget* widget : textOnWhite(form)) {
        const QPalette palette = widget->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            // Styles draw captions in any of these.
            for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
                const QColor text = palette.color(group, role);
                QVERIFY2(ContrastRatio(text, Qt::white) >= 7.0, qPrintable(text.name()));
                QCOMPARE(text, expectedText(desktop, group, role));
            }
            QVERIFY(ContrastRatio(palette.color(group, QPalette::Text), palette.color(group, QPalette::Base)) >= 7.0);
        }
    }
    // Labels fill their rectangle with their window colour; the boxes' is a
    // shade their boundary is drawn from (checked in the drawn pixels).
    for (QWidget* widget : textOnWhite(form))
        if (qobject_cast<TLabel*>(widget))
            QCOMPARE(widget->palette().color(QPalette::Window), QColor(Qt::white));
    // A box keeps the desktop's colours where its mark is readable anyway.
    if (ContrastRatio(desktop.color(QPalette::Text), Qt::white) >= 7.0)
        QCOMPARE(form->CheckBox1->palette().color(QPalette::Base), desktop.color(QPalette::Base));
    for (TEdit* field : {form->Edit1, form->Edit2}) {
        const QPalette palette = field->palette();
        QCOMPARE(palette.color(QPalette::Text), desktop.color(QPalette::Text));
        QCOMPARE(palette.color(QPalette::Base), desktop.color(QPalette::Base));
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            const QColor highlight = palette.color(group, QPalette::Highlight);
            const QColor selected = palette.color(group, QPalette::HighlightedText);
            QCOMPARE(highlight, desktop.color(group, QPalette::Highlight));
            QVERIFY2(ContrastRatio(selected, highlight) >= 4.5,
                     qPrintable(selected.name() + " on " + highlight.name()));
            QCOMPARE(selected, expectedSelectedText(desktop, group));
        }
    }
    QCOMPARE(form->StatusBar1->palette().color(QPalette::ButtonText), desktop.color(QPalette::ButtonText));
    QCOMPARE(form->StatusBar1->palette().color(QPalette::Button), desktop.color(QPalette::Button));
}

// The darkest pixel's contrast with white within `area` of the widget.
double drawnContrast(QWidget* widget, QRect area)
{
    const QImage image = widget->grab().toImage();
    area &= image.rect();
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, ContrastRatio(image.pixelColor(x, y), Qt::white));
    return best;
}

// The selection as a field draws it: the strongest contrast with the
// highlight within the highlight's extent (0 when nothing shows selected).
double drawnSelectionContrast(TEdit* field)
{
    const QImage image = field->grab().toImage();
    const QColor highlight =
        field->palette().color(field->isActiveWindow() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    QRect selection;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == highlight)
                selection |= QRect(x, y, 1, 1);
    if (selection.isEmpty())
        return 0.0;
    double best = 1.0;
    for (int y = selection.top(); y <= selection.bottom(); ++y)
        for (int x = selection.left(); x <= selection.right(); ++x)
            best = std::max(best, ContrastRatio(image.pixelColor(x, y), highlight));
    return best;
}

// The box of an unticked radio button or check box as drawn: its darkest
// pixel is its boundary, as its field is white or the desktop's light base.
double drawnBoxContrast(QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const auto element =
        qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator;
    return drawnContrast(button, button->style()->subElementRect(element, &option, button));
}

// Where a radio button or check box draws its caption, right of its box.
QRect captionArea(QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const auto element =
        qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
    return button->style()->subElementRect(element, &option, button);
}

// The boxes' boundaries on white, unticked (the ring of the level not
// chosen, the sound box once cleared), as drawn.
void checkBoxes(TForm1* form)
{
    form->CheckBox1->setChecked(false);
    for (QAbstractButton* box :
         {static_cast<QAbstractButton*>(form->RadioButton2), static_cast<QAbstractButton*>(form->CheckBox1)}) {
        const double contrast = drawnBoxContrast(box);
        QVERIFY2(contrast >= 3.0, qPrintable(box->text() + ": " + QString::number(contrast, 'f', 2)));
    }
    form->CheckBox1->setChecked(true);
}

// First: a box's boundary found for one desktop is kept for the whole run,
// and the light desktop's white fields that follow must not take what was
// found on grey ones.
const QStringList kPalettes{"light, grey fields",
                            "light",
                            "dark",
                            "adwaita dark",
                            "high contrast",
                            "dark, teal highlight",
                            "light, pale highlight",
                            "adwaita dark, blue highlight",
                            "dark blue text",
                            "grey text",
                            "light, blue window text"};

} // namespace

class TestPalettes : public QObject {
    Q_OBJECT
private:
    QPalette original_;

private Q_SLOTS:
    void initTestCase() { original_ = QApplication::palette(); }
    void cleanup() { QApplication::setPalette(original_); }

    // clang-format off
    void readableOnWhite_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : kPalettes)
            QTest::newRow(qPrintable(name)) << name;
    }
    // clang-format on

    // The desktop's palette is set before the window opens, as on a desktop.
    void readableOnWhite()
    {
        QFETCH(QString, name);
        QApplication::setPalette(namedPalette(name));
        // What the palette leaves out (the highlight, mostly) the style gives.
        const QPalette desktop = QApplication::palette();
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        checkColours(form, desktop);
        const QList<QAbstractButton*> captions{form->RadioButton1, form->RadioButton2, form->CheckBox1};
        for (QAbstractButton* caption : captions)
            QVERIFY2(drawnContrast(caption, captionArea(caption)) >= 7.0, qPrintable(caption->text()));
        checkBoxes(form);

        // The name selected in the name field, as drawn.
        QVERIFY(QTest::qWaitForWindowActive(form));
        form->Edit2->setText(QStringLiteral("Ans"));
        form->Edit2->SetFocus();
        const double nameSelected = drawnSelectionContrast(form->Edit2);
        QVERIFY2(nameSelected >= 4.5, qPrintable(QString::number(nameSelected, 'f', 2)));

        // The letters as drawn: a letter slot, and a wrong letter.
        game.start("Ans");
        // The "?" selected in the letter field after START, as drawn.
        QCOMPARE(form->Edit1->selectedText(), QStringLiteral("?"));
        const double letterSelected = drawnSelectionContrast(form->Edit1);
        QVERIFY2(letterSelected >= 4.5, qPrintable(QString::number(letterSelected, 'f', 2)));
        game.tryEach("AZ");
        QCOMPARE(game.letterSlots(), QStringLiteral("AA_"));
        for (QWidget* slot : {WordSlots[0], WordSlots[2], WrongSlots[0]})
            QVERIFY(drawnContrast(slot, slot->rect()) >= 7.0);
    }

    // A palette changed while the game runs is followed, and going back to
    // a light palette gives exactly the colours of a light desktop again;
    // the boxes' boundaries follow a change of the fields' colour alone.
    void paletteChangesWhileRunning()
    {
        QApplication::setPalette(namedPalette("light, grey fields"));
        GameFixture game("AAP\n", "OLIFANT\n");
        for (const QString& name : QStringList{"light", "dark", "high contrast", "dark blue text", "light", "grey text",
                                               "light", "light, blue window text", "light, pale highlight",
                                               "dark, teal highlight", "adwaita dark, blue highlight", "light"}) {
            QApplication::setPalette(namedPalette(name));
            const QPalette desktop = QApplication::palette();
            // The change reaches the widgets through posted events.
            QCoreApplication::processEvents();
            checkColours(game.form(), desktop);
            checkBoxes(game.form());
            if (QTest::currentTestFailed())
                QFAIL(qPrintable("after the change to " + name));
        }
    }
};

QTEST_MAIN(TestPalettes)
#include "test_palettes.moc"
