// The component layer's controls: stacking, reachability, picture drawing,
// labels, edit fields, the status bar, and the order of mouse events on a
// picture control.

#include "Recorder.h"
#include "toolkit/Accessible.h"
#include "toolkit/Controls.h"
#include "toolkit/Edit.h"
#include "toolkit/Exceptions.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QScrollArea>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QWindow>

#include <stdexcept>

using namespace toolkit;

namespace {
const TFont kFont{QStringLiteral("Liberation Sans"), 13, false};

QColor pixelAt(QWidget& widget, QPoint point)
{
    return widget.grab().toImage().pixelColor(point);
}

// Black below the diagonal, white above: every row has an edge.
QImage diagonalPicture(int size)
{
    QImage picture(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            picture.setPixel(x, y, x < y ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return picture;
}
} // namespace

class TestControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { toolkit::InstallAccessibility(); }

    // Drawn controls lie below windowed ones whatever their creation order;
    // within a kind, the later-created lies on top.
    void stackingRule()
    {
        QWidget parent;
        auto* firstPicture = new TImage(&parent, 0, 0, 10, 10);
        auto* edit = new TEdit(&parent, 0, 0, 10, 10, kFont);
        auto* panel = new TPanel(&parent, 0, 0, 10, 10);
        auto* secondPicture = new TImage(&parent, 0, 0, 10, 10);
        auto* label = new TLabel(&parent, 0, 0, "_", kFont);
        QList<QWidget*> bottomToTop;
        for (QObject* child : parent.children())
            bottomToTop << qobject_cast<QWidget*>(child);
        QCOMPARE(bottomToTop, (QList<QWidget*>{firstPicture, secondPicture, label, edit, panel}));
        QCOMPARE(parent.childAt(5, 5), panel);
    }

    // A picture is drawn at its own size from the top-left corner, cut at the
    // control's edges, and whatever lies beneath shows where it does not reach.
    void pictureIsNeitherScaledNorCentred()
    {
        QWidget parent;
        parent.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::white);
        parent.setPalette(palette);
        parent.resize(200, 200);
        auto* image = new TImage(&parent, 10, 10, 40, 30);
        QImage picture(60, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        image->Picture.SetImage(picture);
        QCOMPARE(pixelAt(parent, {10, 10}), QColor(Qt::red));
        QCOMPARE(pixelAt(parent, {20, 30}), QColor(Qt::white)); // below the picture
        QCOMPARE(pixelAt(parent, {49, 10}), QColor(Qt::red)); // cut at the right edge
        QCOMPARE(pixelAt(parent, {50, 10}), QColor(Qt::white)); // outside the control
    }

    // At one device pixel per pixel a picture is drawn exactly as it is.
    void pictureIsDrawnPixelForPixel()
    {
        QWidget parent;
        parent.resize(40, 40);
        auto* image = new TImage(&parent, 0, 0, 30, 30);
        const QImage picture = diagonalPicture(20);
        image->Picture.SetImage(picture);
        QCOMPARE(image->grab().toImage().copy(0, 0, 20, 20).convertToFormat(QImage::Format_RGB32), picture);
    }

    // A panel stands raised from its parent's colour: its one-pixel edge in
    // the desktop's light colour on the top and left, in its dark colour on
    // the bottom and right (each role its own colour here, so that no other
    // passes for it).
    void panelIsRaised()
    {
        QWidget parent;
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::white);
        const std::pair<QPalette::ColorRole, const char*> shades[]{
            {QPalette::Light, "#f0f0f0"}, {QPalette::Midlight, "#d0d0d0"}, {QPalette::Button, "#c0c0c0"},
            {QPalette::Mid, "#a0a0a0"},   {QPalette::Dark, "#808080"},     {QPalette::Shadow, "#404040"}};
        for (const auto& [role, colour] : shades)
            palette.setColor(role, colour);
        parent.setPalette(palette);
        parent.resize(100, 80);
        auto* panel = new TPanel(&parent, 10, 10, 60, 40);
        const QImage drawn = panel->grab().toImage();
        QCOMPARE(drawn.size(), QSize(60, 40));
        QCOMPARE(drawn.pixelColor(30, 0), QColor("#f0f0f0")); // top
        QCOMPARE(drawn.pixelColor(0, 20), QColor("#f0f0f0")); // left
        QCOMPARE(drawn.pixelColor(30, 39), QColor("#808080")); // bottom
        QCOMPARE(drawn.pixelColor(59, 20), QColor("#808080")); // right
        QCOMPARE(drawn.pixelColor(30, 20), QColor(Qt::white));
        QCOMPARE(drawn.pixelColor(1, 1), QColor(Qt::white));
    }

    // Reachable: on screen, and some of it neither covered by a control
    // stacked above it nor cut off by a parent (also a scrolled one). Only a
    // reachable picture button offers its press to assistive technology.
    // clang-format off
    void reachability_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("inside its parent") << "inside" << true;
        QTest::newRow("hidden") << "hidden" << false;
        QTest::newRow("parent hidden") << "parent hidden" << false;
        QTest::newRow("under a panel") << "covered" << false;
        QTest::newRow("partly under a panel") << "partly covered" << true;
        QTest::newRow("under a hidden panel") << "covered, panel hidden" << true;
        QTest::newRow("under a panel made before it") << "panel before" << false;  // drawn below windowed
        QTest::newRow("outside its parent") << "outside" << false;
        QTest::newRow("partly outside its parent") << "partly outside" << true;
        QTest::newRow("its parent outside the window") << "parent outside" << false;
        QTest::newRow("scrolled out of view") << "scrolled away" << false;
        QTest::newRow("scrolled into view") << "scrolled into view" << true;
    }
    // clang-format on
    void reachability()
    {
        QFETCH(QString, place);
        QFETCH(bool, reachable);
        QWidget window;
        window.resize(200, 200);
        // A box in the window; the scrolled cases put it in a scroll area
        // 100 x 100 whose content is 400 x 400.
        QWidget* box = new QWidget(&window);
        box->setGeometry(0, 0, 200, 200);
        if (place.startsWith("scrolled")) {
            auto* area = new QScrollArea(&window);
            area->setGeometry(0, 0, 100, 100);
            box = new QWidget;
            box->resize(400, 400);
            area->setWidget(box);
        }
        if (place == "panel before")
            new TPanel(box, 0, 0, 200, 200);
        const QRect at = place == "outside" ? QRect(200, 20, 30, 30)
            : place == "partly outside"     ? QRect(190, 20, 30, 30)
            : place == "scrolled away"      ? QRect(10, 10, 30, 30)
            : place == "scrolled into view" ? QRect(310, 310, 30, 30)
                                            : QRect(20, 20, 30, 30);
        auto* image = new TImage(box, at.x(), at.y(), at.width(), at.height());
        image->OnClick = [](TObject*) {};
        if (place.startsWith("covered"))
            new TPanel(box, 0, 0, 200, 200);
        if (place == "partly covered")
            new TPanel(box, 0, 0, 35, 200);
        if (place == "parent outside")
            box->move(200, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (place == "hidden")
            image->hide();
        if (place == "parent hidden")
            box->hide();
        if (place == "covered, panel hidden")
            box->findChild<TPanel*>()->hide();
        if (place.startsWith("scrolled"))
            window.findChild<QScrollArea*>()->ensureVisible(390, 390, 0, 0);

        QCOMPARE(IsReachable(image), reachable);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(image);
        QCOMPARE(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()), reachable);
        QCOMPARE(face->state().invisible, !reachable);
        QCOMPARE(face->state().offscreen, !reachable);
    }

    // A key's tool tip names the control and the key as plain text, also
    // where the name looks like markup; a hidden control shows none.
    void toolTipIsPlainText()
    {
        QWidget window;
        window.resize(100, 100);
        auto* image = new TImage(&window, 10, 10, 50, 50);
        image->setAccessibleName(QStringLiteral("<b>Vet</b> &amp; zo"));
        image->OnClick = [](TObject*) {};
        image->SetShortcut("Ctrl+B");
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto ask = [&] {
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QStringLiteral("(the last tip does not go)");
            QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), image->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(image, &event);
            // What the tip label shows, as the player reads it.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* tip = qobject_cast<QLabel*>(top);
                if (!tip || tip->objectName() != QLatin1String("qtooltip_label") || !tip->isVisible())
                    continue;
                const bool rich = tip->textFormat() == Qt::RichText
                    || (tip->textFormat() == Qt::AutoText && Qt::mightBeRichText(tip->text()));
                return rich ? QTextDocumentFragment::fromHtml(tip->text()).toPlainText() : tip->text();
            }
            return QString();
        };
        QCOMPARE(ask(), QStringLiteral("<b>Vet</b> &amp; zo (Ctrl+B)"));
        image->hide();
        QCOMPARE(ask(), QString());
    }

    void labelSizesToPlainText()
    {
        QWidget parent;
        auto* label = new TLabel(&parent, 30, 40, "_", kFont);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const QSize small = label->size();
        QVERIFY(small.width() > 0);
        label->SetCaption("<b>WWWW</b> &A");
        QCOMPARE(label->text(), QStringLiteral("<b>WWWW</b> &A"));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->pos(), QPoint(30, 40));
        QVERIFY(label->width() > small.width());

        // A hidden label takes the size of its text when it is shown.
        label->hide();
        label->SetCaption("_");
        label->show();
        QCOMPARE(label->size(), small);
    }

    void editChangeOnlyOnRealChange()
    {
        QWidget parent;
        auto* edit = new TEdit(&parent, 0, 0, 50, 20, kFont);
        int changes = 0;
        edit->OnChange = [&](TObject*) { ++changes; };
        edit->SetText("A");
        edit->SetText("A");
        QCOMPARE(changes, 1);
        edit->SetText("");
        QCOMPARE(changes, 2);
    }

    // A covered field has its font and text at once; its text is laid out in
    // that font (the caret's height shows it) once the field is uncovered or
    // drawn, whichever comes first.
    void coveredEditLaysOutInItsFontWhenUncoveredOrDrawn()
    {
        const TFont large{QStringLiteral("Liberation Sans"), 40, false};
        for (const bool byDrawing : {false, true}) {
            QWidget parent;
            parent.setFont(MakeFont(kFont));
            auto* edit = new TEdit(&parent, 0, 0, 60, 60, large, true);
            edit->SetText("?");
            QCOMPARE(edit->font().pixelSize(), 40);
            QCOMPARE(edit->Text(), AnsiString("?"));
            QVERIFY2(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().height() < 30, "laid out in the font under it while covered");
            if (byDrawing)
                edit->grab();
            else
                edit->SetCovered(false);
            QVERIFY2(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().height() >= 40, byDrawing ? "drawn" : "uncovered");
            QCOMPARE(edit->Text(), AnsiString("?"));
        }
    }

    void editSelectsAllOnFocusUnlessClicked()
    {
        QWidget window;
        auto* other = new TEdit(&window, 0, 0, 80, 20, kFont);
        auto* edit = new TEdit(&window, 0, 30, 80, 20, kFont);
        edit->SetText("KAT");
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QTest::keyClick(other, Qt::Key_Tab);
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QStringLiteral("KAT"));
        other->setFocus();
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(70, 10));
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QString());
    }

    void keyPressSeesEveryTypedCharacter()
    {
        QWidget window;
        auto* edit = new TEdit(&window, 0, 0, 80, 20, kFont);
        QByteArray keys;
        edit->OnKeyPress = [&](TObject*, char key) { keys += key; };
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTest::keyClicks(edit, "a1");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(keys, QByteArray("a1\r"));
        QCOMPARE(edit->text(), QStringLiteral("a1"));
    }

    // A key whose handler failed is reported and goes no further: the field
    // does not take it. The next key is handled as usual.
    void keyWhoseHandlerFailedStopsThere()
    {
        Recorder recorder;
        QWidget window;
        auto* edit = new TEdit(&window, 0, 0, 80, 20, kFont);
        edit->OnKeyPress = [](TObject*, char key) {
            if (key == 'x')
                throw EFOpenError(QStringLiteral("Cannot open file \"x.bmp\""));
        };
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTest::keyClicks(edit, "axb");
        QCOMPARE(edit->text(), QStringLiteral("ab"));
        QCOMPARE(recorder.errors(), QStringList{"Cannot open file \"x.bmp\""});
    }

    void statusBarPanelsAndResize()
    {
        QWidget window;
        auto* bar = new TStatusBar(&window, 20, {250, 250, 250, 0});
        bar->setGeometry(0, 0, 1063, 20);
        QCOMPARE(bar->PanelRect(0), QRect(0, 0, 250, 20));
        QCOMPARE(bar->PanelRect(2), QRect(500, 0, 250, 20));
        QCOMPARE(bar->PanelRect(3), QRect(750, 0, 313, 20));
        bar->resize(1400, 20);
        QCOMPARE(bar->PanelRect(3), QRect(750, 0, 650, 20));
        bar->SetPanelText(0, "Speler: <i>X</i>");
        QCOMPARE(bar->PanelText(0), std::string("Speler: <i>X</i>"));
    }

    // Press, release, double click: which handlers run, in which order.
    // clang-format off
    void mouseEventOrder_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("handlers");
        QTest::newRow("left click") << "click" << QStringList{"down", "click"};
        QTest::newRow("release outside") << "outside" << QStringList{"down"};
        QTest::newRow("right click") << "right" << QStringList{"down"};
        QTest::newRow("middle click") << "middle" << QStringList{"down"};
        QTest::newRow("double click") << "double" << QStringList{"down", "click", "dbl", "down"};
        QTest::newRow("right double click") << "rightdouble" << QStringList{"down", "down"};
    }
    // clang-format on
    void mouseEventOrder()
    {
        QFETCH(QString, gesture);
        QFETCH(QStringList, handlers);
        QWidget window;
        window.resize(200, 200);
        auto* image = new TImage(&window, 10, 10, 50, 50);
        QStringList ran;
        image->OnMouseDown = [&](TObject*) { ran << "down"; };
        image->OnClick = [&](TObject*) { ran << "click"; };
        image->OnDblClick = [&](TObject*) { ran << "dbl"; };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWindow* handle = window.windowHandle();
        const QPoint inside(20, 20);
        if (gesture == "click") {
            QTest::mouseClick(handle, Qt::LeftButton, {}, inside);
        } else if (gesture == "outside") {
            QTest::mousePress(handle, Qt::LeftButton, {}, inside);
            QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(150, 150));
        } else if (gesture == "right") {
            QTest::mouseClick(handle, Qt::RightButton, {}, inside);
        } else if (gesture == "middle") {
            QTest::mouseClick(handle, Qt::MiddleButton, {}, inside);
        } else if (gesture == "double") {
            QTest::mouseDClick(handle, Qt::LeftButton, {}, inside);
        } else if (gesture == "rightdouble") {
            QTest::mouseDClick(handle, Qt::RightButton, {}, inside);
        }
        QCOMPARE(ran, handlers);
    }

    // Each window keeps its own pressed control: a press in another window
    // leaves it be, a second press in the same window takes it over.
    void pressIsKeptPerWindow()
    {
        QWidget first, second;
        TImage a(&first, 0, 0, 50, 50);
        TImage b(&first, 60, 0, 50, 50);
        TImage other(&second, 0, 0, 50, 50);
        QStringList clicks;
        a.OnClick = [&](TObject*) { clicks << "a"; };
        b.OnClick = [&](TObject*) { clicks << "b"; };
        other.OnClick = [&](TObject*) { clicks << "other"; };
        const QPoint inside(10, 10);
        QTest::mousePress(&a, Qt::LeftButton, {}, inside);
        QTest::mousePress(&other, Qt::LeftButton, {}, inside);
        QTest::mouseRelease(&other, Qt::LeftButton, {}, inside);
        QTest::mouseRelease(&a, Qt::LeftButton, {}, inside);
        QCOMPARE(clicks, QStringList({"other", "a"}));

        clicks.clear();
        QTest::mousePress(&a, Qt::LeftButton, {}, inside);
        QTest::mousePress(&b, Qt::LeftButton, {}, inside);
        QTest::mouseRelease(&a, Qt::LeftButton, {}, inside);
        QTest::mouseRelease(&b, Qt::LeftButton, {}, inside);
        QCOMPARE(clicks, QStringList({"b"}));
    }

    // A failing press handler cancels the capture: its release runs no click.
    // So does one that ends silently (EAbort) or with an exception that is
    // not the toolkit's own.
    // clang-format off
    void failedPressRunsNoClick_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("file that cannot be opened") << "open" << QStringList{"Cannot open file."};
        QTest::newRow("aborted") << "abort" << QStringList{};
        QTest::newRow("standard exception") << "range"
                                            << QStringList{"System Error.  Code: 34.\nNumerical result out of range."};
    }
    // clang-format on
    void failedPressRunsNoClick()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, errors);
        Recorder recorder;
        QWidget parent;
        parent.resize(100, 100);
        TImage image(&parent, 0, 0, 50, 50);
        int clicks = 0;
        image.OnMouseDown = [kind](TObject*) {
            if (kind == "open")
                throw EFOpenError("Cannot open file");
            if (kind == "abort")
                throw EAbort();
            throw std::out_of_range("Index buiten bereik");
        };
        image.OnClick = [&](TObject*) { ++clicks; };
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks, 0);
        QCOMPARE(recorder.errors(), errors);

        // The next press is a click again.
        image.OnMouseDown = nullptr;
        QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks, 1);
    }

    // Assistive technology reads a field's text as its value and by ranges,
    // and writes it by ranges, offsets past either end held to the text; a
    // read-only field says so and takes no writing.
    // clang-format off
    void editWrittenByAssistiveTechnology_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("replace the first") << "replace" << 0 << 1 << "P" << "PAT";
        QTest::newRow("replace to past the end") << "replace" << 1 << 99 << "O" << "KO";
        QTest::newRow("replace from before the start") << "replace" << -5 << 1 << "Z" << "ZAT";
        QTest::newRow("end before start inserts") << "replace" << 2 << 1 << "O" << "KAOT";
        QTest::newRow("insert inside") << "insert" << 1 << 1 << "R" << "KRAT";
        QTest::newRow("insert at the end") << "insert" << 3 << 3 << "S" << "KATS";
        QTest::newRow("delete the start") << "delete" << 0 << 2 << "" << "T";
        QTest::newRow("set the value") << "value" << 0 << 0 << "MUIS" << "MUIS";
        // What a read gives, the field unchanged.
        QTest::newRow("read the middle") << "read" << 1 << 2 << "" << "A";
        QTest::newRow("read from the start") << "read" << 0 << 2 << "" << "KA";
        QTest::newRow("read to the end") << "read" << 1 << 3 << "" << "AT";
        QTest::newRow("read past the end") << "read" << 2 << 99 << "" << "T";
        QTest::newRow("read nothing") << "read" << 2 << 2 << "" << "";
    }
    // clang-format on
    void editWrittenByAssistiveTechnology()
    {
        QFETCH(QString, call);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, text);
        QFETCH(QString, result);
        for (const bool readOnly : {false, true}) {
            QWidget window;
            window.resize(200, 60);
            auto* edit = new TEdit(&window, 10, 10, 150, 30, kFont);
            edit->SetText("KAT");
            edit->setReadOnly(readOnly);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(edit);
            QCOMPARE(face->text(QAccessible::Value), QStringLiteral("KAT"));
            QCOMPARE(bool(face->state().editable), !readOnly);
            QVERIFY(face->state().selectableText);
            if (call == "read") {
                QVERIFY(face->textInterface());
                QCOMPARE(face->textInterface()->text(start, end), result);
                QCOMPARE(edit->text(), QStringLiteral("KAT"));
                continue;
            }
            QAccessibleEditableTextInterface* writing = face->editableTextInterface();
            QVERIFY(writing);
            if (call == "replace")
                writing->replaceText(start, end, text);
            else if (call == "insert")
                writing->insertText(start, text);
            else if (call == "delete")
                writing->deleteText(start, end);
            else
                face->setText(QAccessible::Value, text);
            QCOMPARE(edit->text(), readOnly ? QStringLiteral("KAT") : result);
            QCOMPARE(face->text(QAccessible::Value), edit->text());
        }
    }

    // Assistive technology finds every character of a field's text on
    // screen, the last one too, each after the one before; past either end
    // of the text there is none.
    void editCharacterRectangles()
    {
        QWidget window;
        window.resize(200, 60);
        auto* edit = new TEdit(&window, 10, 10, 150, 30, kFont);
        edit->SetText("KAT");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(edit)->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 3);
        const QRect field(edit->mapToGlobal(QPoint(0, 0)), edit->size());
        QRect previous;
        for (int offset = 0; offset < 3; ++offset) {
            const QRect character = text->characterRect(offset);
            QVERIFY2(!character.isEmpty() && field.contains(character), qPrintable(QString::number(offset)));
            if (offset > 0)
                QVERIFY2(character.left() > previous.left(), qPrintable(QString::number(offset)));
            previous = character;
        }
        QCOMPARE(text->characterRect(3), QRect());
        QCOMPARE(text->characterRect(-1), QRect());
    }
};

QTEST_MAIN(TestControls)
#include "test_controls.moc"
