// Assistive technology can play the game: picture buttons are buttons with a
// Dutch name and a press action, the slots and status texts are readable, the
// board is told after every change, and what the start panel covers is not
// offered at all.

#include "GameFixture.h"
#include "toolkit/Announcer.h"

#include <QAccessible>
#include <QTest>

namespace {

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Every name in the accessibility tree below an interface, depth first.
void collectNames(QAccessibleInterface* node, QStringList& names)
{
    if (!node || node->state().invisible)
        return;
    const QString name = node->text(QAccessible::Name);
    if (!name.isEmpty())
        names << name;
    for (int i = 0; i < node->childCount(); ++i)
        collectNames(node->child(i), names);
}

QStringList visibleNames(QWidget* window)
{
    QStringList names;
    collectNames(accessible(window), names);
    return names;
}

// The press action only; its click runs from the event loop.
void pressOnly(QWidget* button)
{
    QAccessibleInterface* face = accessible(button);
    QVERIFY(face->actionInterface());
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

void press(TImage* button)
{
    QVERIFY(accessible(button)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    pressOnly(button);
    QCoreApplication::processEvents();
}

QWidget* control(TForm1* form, const QString& name)
{
    const QHash<QString, QWidget*> controls{{"Image2", form->Image2}, {"Image1", form->Image1},
                                            {"Image5", form->Image5}, {"Image4", form->Image4},
                                            {"Image6", form->Image6}, {"Edit1", form->Edit1}};
    return controls.value(name);
}

const QString kTry = QStringLiteral("picture: trybutton1.bmp");
const QString kFreshBoard = QStringLiteral("announce: Woord: open, open, open. Foute letters: geen. Nog 10 fouten.");

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void pictureButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("try") << "Image2" << "Probeer deze letter";
        QTest::newRow("new word") << "Image1" << "Nieuw woord";
        QTest::newRow("play again") << "Image5" << "Speel opnieuw";
        QTest::newRow("quit") << "Image4" << "Stoppen";
        QTest::newRow("start") << "Image6" << "Start";
    }
    // clang-format on
    void pictureButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        TImage* image = button == "Image2" ? form->Image2
            : button == "Image1"           ? form->Image1
            : button == "Image5"           ? form->Image5
            : button == "Image4"           ? form->Image4
                                           : form->Image6;
        QAccessibleInterface* face = accessible(image);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), name);
        QVERIFY(face->actionInterface());
        // A heading is a picture, not a button.
        QCOMPARE(accessible(form->Image3)->role(), QAccessible::Graphic);
        QVERIFY(!accessible(form->Image3)->actionInterface()
                || accessible(form->Image3)->actionInterface()->actionNames().isEmpty());
    }

    // Start, guess and win with typed keys and press actions only.
    void winAGame()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::keyClicks(QApplication::focusWidget(), "Ans");
        press(form->Image6);
        QVERIFY(visibleNames(form).contains("Speler: Ans"));
        QTRY_VERIFY(form->Edit1->hasFocus());
        QTest::keyClick(form->Edit1, Qt::Key_A);
        press(form->Image2);
        const QStringList afterA = visibleNames(form);
        QCOMPARE(afterA.count("A"), 2);
        QTest::keyClick(form->Edit1, Qt::Key_K);
        press(form->Image2);
        QVERIFY(visibleNames(form).contains("K")); // the wrong-letter slot
        QTest::keyClick(form->Edit1, Qt::Key_P);
        press(form->Image2);
        QCOMPARE(game.recorder().messages().first(), QStringLiteral("Ans! Je hebt gewonnen! Goedzo!"));
        QVERIFY(visibleNames(form).contains("Gewonnen: 1 keer."));
    }

    // What the start panel covers (or what is hidden) is not offered: not
    // showing, no focus, and a press or text change does nothing. Uncovered,
    // a press is exactly one click, run after the press has returned.
    // clang-format off
    void coveredControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("click");   // the first effect of one click; empty: not offered
        for (const bool started : {false, true}) {
            const char* when = started ? "after start" : "under the start panel";
            const auto row = [&](const char* label, const char* name, const char* click) {
                QTest::addRow("%s, %s", label, when) << name << started << (started ? click : "");
            };
            row("try", "Image2", "picture: trybutton1.bmp");
            row("new word", "Image1", "picture: nieuwwoord1.bmp");
            row("play again", "Image5", "picture: play1.bmp");
            row("quit", "Image4", "picture: buttonquit1.bmp");
            row("letter field", "Edit1", "K");
        }
        // The start button is on the panel: offered until the start hides it.
        QTest::newRow("start, on the start panel") << "Image6" << false << "picture: buttonstart1.bmp";
        QTest::newRow("start, hidden after start") << "Image6" << true << "";
    }
    // clang-format on
    void coveredControls()
    {
        QFETCH(QString, name);
        QFETCH(bool, started);
        QFETCH(QString, click);
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        if (started)
            game.start("Ans");
        form->Edit1->setText("?");
        game.recorder().clear();
        QWidget* widget = control(form, name);
        QAccessibleInterface* face = accessible(widget);
        const bool offered = !click.isEmpty();
        QCOMPARE(face->state().invisible, !offered);
        const QStringList actions = face->actionInterface()->actionNames();

        if (widget == form->Edit1) {
            QCOMPARE(face->state().focusable, offered);
            QCOMPARE(actions.contains(QAccessibleActionInterface::setFocusAction()), offered);
            face->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
            QCOMPARE(form->Edit1->hasFocus(), offered);
            QVERIFY(face->editableTextInterface());
            face->editableTextInterface()->replaceText(0, 1, "k");
            QCOMPARE(form->Edit1->text(), offered ? click : QStringLiteral("?"));
            face->setText(QAccessible::Value, "m");
            QCOMPARE(form->Edit1->text(), offered ? QStringLiteral("M") : QStringLiteral("?"));
            QVERIFY(game.recorder().log.isEmpty());
            return;
        }
        QCOMPARE(actions.contains(QAccessibleActionInterface::pressAction()), offered);
        pressOnly(widget);
        QVERIFY2(game.recorder().log.isEmpty(), "the click waits for the event loop");
        QCoreApplication::processEvents();
        const QStringList log = game.recorder().log;
        if (!offered) {
            QCOMPARE(log, QStringList());
            return;
        }
        QVERIFY(!log.isEmpty());
        QCOMPARE(log.first(), click);
        QCOMPARE(log.count(click), 1);
        QVERIFY2(!log.join(' ').contains("2.bmp"), "no pressed picture");
    }

    // A wrong-letter slot stays shown under the start panel after play again;
    // it is read while the board is uncovered and not offered once covered.
    void coveredLabel()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        game.start("Ans");
        game.tryCharacter("K");
        QAccessibleInterface* slot = accessible(form->Label25);
        QCOMPARE(slot->role(), QAccessible::StaticText);
        QCOMPARE(slot->text(QAccessible::Name), QStringLiteral("K"));
        QVERIFY(!slot->state().invisible);
        game.click(form->Image5);
        QVERIFY(form->Label25->isVisible());
        QVERIFY(slot->state().invisible);
        QVERIFY(!visibleNames(form).contains("Stoppen"));
    }

    // A queued press checks again when it comes to run: a click already
    // waiting when the win message opens does nothing, nor does a press while
    // the message is up, and neither runs later.
    void pressWhileMessageShows()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        game.start("Ans");
        game.tryCharacter("A");
        form->Edit1->setText("P");
        game.recorder().clear();
        game.recorder().onMessage = [&](const QString& text) {
            if (!text.contains("gewonnen"))
                return;
            pressOnly(form->Image2); // the player presses again while the message is up
            QCoreApplication::processEvents(); // as the dialog's own event loop would
        };
        pressOnly(form->Image2);
        pressOnly(form->Image2);
        QCOMPARE(game.recorder().log, QStringList());
        QCoreApplication::processEvents();
        game.recorder().onMessage = nullptr;
        QCoreApplication::processEvents();
        QCOMPARE(game.recorder().log.count(kTry), 1);
        QCOMPARE(game.recorder().messages(),
                 (QStringList{"Ans! Je hebt gewonnen! Goedzo!", "Ben je klaar voor het volgende woord Ans?"}));
        QCOMPARE(GamesWon, 1);
    }

    // The board is told after the effects of each try on it and before the
    // try's message; after START and the next word once the word is picked.
    void boardToldInOrder()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        Recorder& recorder = game.recorder();
        recorder.recordAnnouncements = true;
        game.start("Ans");
        QCOMPARE(recorder.log, (QStringList{"picture: buttonstart2.bmp", "picture: buttonstart1.bmp", kFreshBoard}));
        const auto after = [&](const QString& ch) {
            recorder.clear();
            game.tryCharacter(ch);
            return recorder.log;
        };
        QCOMPARE(after("Z"),
                 (QStringList{kTry, "picture: try0.bmp",
                              "announce: Woord: open, open, open. Foute letters: Z. Nog 9 fouten."}));
        QCOMPARE(after("A"), (QStringList{kTry, "announce: Woord: A, A, open. Foute letters: Z. Nog 9 fouten."}));
        QCOMPARE(after("1"),
                 (QStringList{kTry, "announce: Woord: A, A, open. Foute letters: Z. Nog 9 fouten.",
                              "message: Ans, voer een Letter in!"}));
        QCOMPARE(after("A"), (QStringList{kTry, "message: Ans ,kies een andere letter, deze heb je al gebruikt!"}));
        QCOMPARE(after("P"),
                 (QStringList{kTry, "announce: Woord: A, A, P. Foute letters: Z. Nog 9 fouten.",
                              "message: Ans! Je hebt gewonnen! Goedzo!", "picture: leeg.bmp",
                              "message: Ben je klaar voor het volgende woord Ans?", kFreshBoard}));
        // A loss is told with the word revealed, before its message.
        game.tryEach("BCDEFGHIJ");
        QCOMPARE(after("K"),
                 (QStringList{kTry, "picture: try9.bmp",
                              "announce: Woord: A, A, P. Foute letters: B, C, D, E, F, G, H, I, J, K. Nog 0 fouten.",
                              "message: Helaas Ans Je hebt verloren!", "picture: leeg.bmp",
                              "message: Ben je klaar voor het volgende woord Ans?", kFreshBoard}));
    }

    // Nothing is told while the start panel covers the field.
    void nothingToldUnderThePanel()
    {
        GameFixture game("AAP\n", "");
        Recorder& recorder = game.recorder();
        recorder.recordAnnouncements = true;
        game.start("Ans", 2);
        QCOMPARE(recorder.messages(), QStringList{"Er staat geen speelbaar woord in moeilijkewoordjes.txt."});
        QCOMPARE(recorder.announcements(), QStringList());
        game.start("Ans", 1);
        QCOMPARE(recorder.announcements(), QStringList{kFreshBoard.mid(10)});
        recorder.clear();
        game.click(game.form()->Image5);
        QVERIFY(toolkit::IsControlVisible(game.form()->Panel1));
        QCOMPARE(recorder.announcements(), QStringList());
    }

    // The main window is a frame named by its title; the announcer is its last
    // accessible child, a notification holding the board, and no widget.
    void windowAndAnnouncer()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        QAccessibleInterface* window = accessible(form);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Vorrel"));
        const int children = window->childCount();
        const auto widgets = form->findChildren<QWidget*>().size();
        game.start("Ans");
        QCOMPARE(window->childCount(), children + 1);
        QAccessibleInterface* announcer = window->child(children);
        QCOMPARE(announcer->role(), QAccessible::Notification);
        QCOMPARE(announcer->text(QAccessible::Name), kFreshBoard.mid(10));
        QVERIFY(!announcer->state().invisible);
        QCOMPARE(announcer->parent(), window);
        QCOMPARE(window->indexOfChild(announcer), children);
        QCOMPARE(form->findChildren<QWidget*>().size(), widgets);
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
