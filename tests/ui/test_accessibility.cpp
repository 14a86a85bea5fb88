// Assistive technology and the keyboard can play the game: picture buttons are
// buttons with a Dutch name, a press action and (where no field leads to them)
// a key, the slots and status texts are readable, the board is told after
// every change, and what the start panel covers is not offered at all.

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
        QTest::addColumn<QString>("key");   // the press action's key binding
        QTest::newRow("try") << "Image2" << "Probeer deze letter" << "";
        QTest::newRow("new word") << "Image1" << "Nieuw woord" << "Ctrl+N";
        QTest::newRow("play again") << "Image5" << "Speel opnieuw" << "Ctrl+R";
        QTest::newRow("quit") << "Image4" << "Stoppen" << "Ctrl+Q";
        QTest::newRow("start") << "Image6" << "Start" << "";
    }
    // clang-format on
    void pictureButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, key);
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        TImage* image = game.image(button);
        QAccessibleInterface* face = accessible(image);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), name);
        QVERIFY(face->actionInterface());
        const QStringList bindings =
            face->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(bindings, key.isEmpty() ? QStringList() : QStringList{key});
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
        QWidget* widget = game.control(name);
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

    // A key is exactly one click of its button, under the rule of a press:
    // nothing while the button is covered or hidden, while a message or the
    // error report is open, or while a handler runs (then or later); the click
    // runs from the event loop once the key's event has returned.
    // clang-format off
    void shortcuts_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("released");
        QTest::addColumn<QString>("when");
        QTest::addColumn<bool>("clicks");
        const struct { const char* label; const char* button; int key; const char* released; } buttons[] = {
            {"new word", "Image1", Qt::Key_N, "picture: nieuwwoord1.bmp"},
            {"play again", "Image5", Qt::Key_R, "picture: play1.bmp"},
            {"quit", "Image4", Qt::Key_Q, "picture: buttonquit1.bmp"},
        };
        for (const auto& b : buttons) {
            for (const char* when : {"playing", "start panel", "start panel back", "hidden", "message open",
                                     "error report open", "handler running"})
                QTest::addRow("%s, %s", b.label, when) << b.button << b.key << b.released << when
                                                       << (QByteArray(when) == "playing");
        }
    }
    // clang-format on
    void shortcuts()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QString, released);
        QFETCH(QString, when);
        QFETCH(bool, clicks);
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        QVERIFY(QTest::qWaitForWindowActive(form));
        Recorder& recorder = game.recorder();
        TImage* image = game.image(button);
        const auto pressKey = [&] {
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : form, Qt::Key(key), Qt::ControlModifier);
        };
        if (when != "start panel")
            game.start("Ans", 1, when == "handler running");
        if (when == "start panel back")
            game.click(form->Image5);
        if (when == "hidden")
            image->hide();
        recorder.clear();

        // The key comes once while a dialog or a handler holds the window, the
        // event loop running as a dialog's would.
        const auto during = [&, pressed = false](const QString&) mutable {
            if (std::exchange(pressed, true))
                return;
            pressKey();
            QCoreApplication::processEvents();
        };
        if (when == "message open") {
            recorder.onMessage = during;
            game.tryCharacter(""); // "voer wel een letter in!"
        } else if (when == "error report open") {
            GameFixture::removeFile("trybutton1.bmp");
            recorder.onError = during;
            game.tryCharacter("A");
        } else if (when == "handler running") {
            game.tryCharacter("A");
            recorder.onSound = during; // the applause of the win, once its message is closed
            game.tryCharacter("P");
            QVERIFY(recorder.sounds().contains("Applause.wav"));
        } else {
            pressKey();
            QVERIFY2(recorder.log.isEmpty(), "the click waits for the event loop");
        }
        recorder.onMessage = recorder.onError = recorder.onSound = nullptr;
        QCoreApplication::processEvents();
        const QStringList log = recorder.log;
        QVERIFY2(!log.join(' ').contains("2.bmp"), "no pressed picture");
        if (!clicks) {
            QVERIFY2(!log.contains(released), qPrintable(log.join(" | ")));
            return;
        }
        QVERIFY(!log.isEmpty());
        QCOMPARE(log.first(), released);
        QCOMPARE(log.count(released), 1);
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

    // A skip tells the word it reveals before the next-word question, with
    // the lost count when the skip counted; then the next board, once each.
    // clang-format off
    void skipTold_data()
    {
        QTest::addColumn<QString>("tries");
        QTest::addColumn<QString>("revealed");
        QTest::newRow("before any try: not lost")
            << "" << "Woord: A, A, P. Foute letters: geen. Nog 10 fouten.";
        QTest::newRow("after a wrong letter: lost")
            << "Z" << "Woord: A, A, P. Foute letters: Z. Nog 9 fouten. Verloren: 1 keer.";
        QTest::newRow("after a hit: lost")
            << "A" << "Woord: A, A, P. Foute letters: geen. Nog 10 fouten. Verloren: 1 keer.";
    }
    // clang-format on
    void skipTold()
    {
        QFETCH(QString, tries);
        QFETCH(QString, revealed);
        GameFixture game("AAP\n", "OLIFANT\n");
        Recorder& recorder = game.recorder();
        recorder.recordAnnouncements = true;
        game.start("Ans");
        game.tryEach(tries);
        recorder.clear();
        game.click(game.form()->Image1);
        QCOMPARE(recorder.log,
                 (QStringList{"picture: nieuwwoord2.bmp", "picture: nieuwwoord1.bmp", "announce: " + revealed,
                              "picture: leeg.bmp", "message: Ben je klaar voor het volgende woord Ans?", kFreshBoard}));
    }

    // How the board is spoken: a blank as its Dutch word, a word without
    // letters, and the last wrong letter the player may make.
    // clang-format off
    void spokenBoard_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QString>("tries");
        QTest::addColumn<QString>("told");
        QTest::newRow("a blank found") << QByteArray("A B\n") << "A "
            << "Woord: A, spatie, open. Foute letters: geen. Nog 10 fouten.";
        QTest::newRow("no letters") << QByteArray("\n") << ""
            << "Woord: geen letters. Foute letters: geen. Nog 10 fouten.";
        QTest::newRow("one wrong letter left") << QByteArray("AAP\n") << "BCDEFGHIJ"
            << "Woord: open, open, open. Foute letters: B, C, D, E, F, G, H, I, J. Nog 1 fout.";
    }
    // clang-format on
    void spokenBoard()
    {
        QFETCH(QByteArray, word);
        QFETCH(QString, tries);
        QFETCH(QString, told);
        GameFixture game(word, "OLIFANT\n");
        game.recorder().recordAnnouncements = true;
        game.start("Ans");
        game.tryEach(tries);
        QCOMPARE(game.recorder().announcements().last(), told);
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
        game.tryCharacter("Z");
        QAccessibleInterface* announcer = accessible(toolkit::TAnnouncer::Find(game.form()));
        QVERIFY(!announcer->state().invisible);
        recorder.clear();
        game.click(game.form()->Image5);
        QVERIFY(toolkit::IsControlVisible(game.form()->Panel1));
        QCOMPARE(recorder.announcements(), QStringList());
        // The finished game is no longer offered under the panel; the next
        // start brings a board back.
        QCOMPARE(announcer->text(QAccessible::Name), QString());
        QVERIFY(announcer->state().invisible);
        game.start("Bo", 1);
        QCOMPARE(announcer->text(QAccessible::Name), kFreshBoard.mid(10));
        QVERIFY(!announcer->state().invisible);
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
