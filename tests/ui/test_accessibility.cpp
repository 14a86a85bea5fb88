// Assistive technology and the keyboard can play the game: picture buttons are
// buttons with a Dutch name, a press action and (where no field leads to them)
// a key, the slots and status texts are readable, the window is a frame whose
// last child tells the board, and what the start panel covers is not offered
// at all. When the board is told, and how, is the engine's test_spoken.

#include "GameFixture.h"
#include "Signs.h"
#include "toolkit/Announcer.h"

#include <QAccessible>
#include <QTest>

#include <functional>
#include <utility>

using toolkit::TImage;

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

// Makes the started game's window busy in the way named and runs `during`
// once while it is: "message open" (a message dialog), "error report open",
// or "handler running" (the applause of a won game; the sound must be on).
void WhileBusy(GameFixture& game, const QString& when, const std::function<void()>& during)
{
    Recorder& recorder = game.recorder();
    const auto once = [during, done = false](const QString&) mutable {
        if (!std::exchange(done, true))
            during();
    };
    if (when == "message open") {
        recorder.onMessage = once;
        game.tryCharacter(""); // "voer wel een letter in!"
    } else if (when == "error report open") {
        GameFixture::removeFile("trybutton1.bmp");
        recorder.onError = once;
        game.tryCharacter("A");
    } else if (when == "handler running") {
        game.tryCharacter("A");
        recorder.onSound = once; // the applause of the win, once its message is closed
        game.tryCharacter("P");
        QVERIFY(recorder.sounds().contains("Applause.wav"));
    } else {
        QFAIL(qPrintable("no such way to be busy: " + when));
    }
    recorder.onMessage = recorder.onError = recorder.onSound = nullptr;
}

const QString kTry = QStringLiteral("picture: trybutton1.bmp");
const QString kFreshBoard =
    QStringLiteral("announce: Woord van 3 letters: leeg, leeg, leeg. Foute letters: geen. Nog 10 fouten over.");

// Stands in for Qt's bridge, listening: which window was told active and
// which control focused.
class ActivationBus : public toolkit::AccessibilityBus {
public:
    explicit ActivationBus(QStringList& told) : told_(told) {}
    bool Active() const override { return true; }
    void Send(QAccessibleEvent& event) override
    {
        const QString name = event.accessibleInterface()->text(QAccessible::Name);
        if (event.type() == QAccessible::Focus)
            told_ << "focus: " + name;
        else if (event.type() == QAccessible::StateChanged
                 && static_cast<QAccessibleStateChangeEvent&>(event).changedStates().active)
            told_ << "active: " + name;
    }

private:
    QStringList& told_;
};

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // clang-format off
    void pictureButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");   // the press action's key binding
        for (const Sign& sign : kSigns)
            QTest::newRow(sign.label) << sign.Control() << QString::fromUtf8(sign.name) << QString::fromLatin1(sign.key);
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
            for (const Sign& sign : kSigns) {
                // The start button is on the panel: offered until the start hides it.
                const bool offered = sign.onStartPanel != started;
                QTest::addRow("%s, %s", sign.label, when)
                    << sign.Control() << started << (offered ? "picture: " + sign.Released() : QString());
            }
            QTest::addRow("letter field, %s", when) << "Edit1" << started << (started ? "K" : "");
        }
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

    // Every state assistive technology reads, of every control of the window,
    // follows what the player sees and reaches: a control under the start
    // panel or hidden is neither showing nor focusable nor focused and offers
    // no action (its enabled state is its own); a reachable one shows, and
    // takes the focus where the keys give it.
    // clang-format off
    void statesFollowReachability_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QStringList>("unreachable"); // some of the controls that must be
        QTest::newRow("under the start panel") << "start panel"
            << QStringList{"Edit1", "Image2", "Image4", "Image5", "Label17", "Label25"};
        QTest::newRow("after the start") << "started"
            << QStringList{"Edit2", "RadioButton1", "RadioButton2", "CheckBox1", "Image6", "JvGIFAnimator2"};
        QTest::newRow("start panel back") << "start panel back"
            << QStringList{"Edit1", "Image2", "Image4", "Label25"};
        QTest::newRow("hidden controls") << "hidden"
            << QStringList{"Edit1", "RadioButton2", "CheckBox1"};
    }
    // clang-format on
    void statesFollowReachability()
    {
        QFETCH(QString, when);
        QFETCH(QStringList, unreachable);
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        QVERIFY(QTest::qWaitForWindowActive(form));
        if (when != "start panel") {
            game.start("Ans");
            game.tryCharacter("K");
        }
        if (when == "start panel back")
            game.click(form->Image5);
        if (when == "hidden") {
            // Both panels' controls, hidden where the player would reach them.
            game.click(form->Image5);
            form->RadioButton2->hide();
            form->CheckBox1->hide();
            game.start("Ans");
            form->Edit1->hide();
        }
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
        for (const QString& name : unreachable)
            QVERIFY2(!toolkit::IsReachable(game.control(name)), qPrintable(name + " is reachable"));

        int checked = 0;
        for (QWidget* widget : form->findChildren<QWidget*>()) {
            const QByteArray kind = widget->metaObject()->className();
            if (!kind.startsWith("toolkit::"))
                continue;
            QAccessibleInterface* face = accessible(widget);
            QVERIFY(face);
            const QAccessible::State state = face->state();
            const QStringList actions =
                face->actionInterface() ? face->actionInterface()->actionNames() : QStringList();
            const QString what = QString::fromLatin1(kind) + " \"" + face->text(QAccessible::Name) + "\" at "
                + QString::number(widget->x()) + "," + QString::number(widget->y());
            QCOMPARE(bool(state.disabled), !widget->isEnabled());
            if (toolkit::IsReachable(widget)) {
                QVERIFY2(!state.invisible, qPrintable(what));
                QVERIFY2(!state.offscreen, qPrintable(what));
                QVERIFY2(bool(state.focusable) == (widget->focusPolicy() != Qt::NoFocus), qPrintable(what));
                QVERIFY2(bool(state.focused) == widget->hasFocus(), qPrintable(what));
                continue;
            }
            ++checked;
            QVERIFY2(state.invisible, qPrintable(what + " shows"));
            QVERIFY2(state.offscreen || !widget->isVisible(), qPrintable(what + " is on screen"));
            QVERIFY2(!state.focusable, qPrintable(what + " is focusable"));
            QVERIFY2(!state.focused, qPrintable(what + " is focused"));
            QVERIFY2(actions.isEmpty(), qPrintable(what + " offers " + actions.join(", ")));
        }
        QVERIFY(checked >= unreachable.size());
    }

    // The level choice and "Geluid aan?" toggle and take the focus through
    // assistive technology while they show, and not once the start hides them.
    // clang-format off
    void choicesToggleOnlyWhileShowing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("started");
        for (const char* name : {"RadioButton2", "CheckBox1"})
            for (const bool started : {false, true})
                QTest::addRow("%s, %s", name, started ? "after start" : "on the start panel") << name << started;
    }
    // clang-format on
    void choicesToggleOnlyWhileShowing()
    {
        QFETCH(QString, name);
        QFETCH(bool, started);
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        QVERIFY(QTest::qWaitForWindowActive(form));
        auto* choice = static_cast<QAbstractButton*>(game.control(name));
        if (started)
            game.start("Ans");
        game.recorder().clear();
        QAccessibleInterface* face = accessible(choice);
        QCOMPARE(face->role(), name == "CheckBox1" ? QAccessible::CheckBox : QAccessible::RadioButton);
        QCOMPARE(face->text(QAccessible::Name), choice->text());
        QVERIFY(face->state().checkable);
        const bool before = choice->isChecked();
        QCOMPARE(bool(face->state().checked), before);
        face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(choice->isChecked(), started ? before : !before);
        QCOMPARE(bool(face->state().checked), choice->isChecked());
        face->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        QCOMPARE(choice->hasFocus(), !started);
        QVERIFY(game.recorder().log.isEmpty());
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
        for (const Sign& sign : kSigns) {
            if (!*sign.key)
                continue;
            const QKeySequence keys(QString::fromLatin1(sign.key), QKeySequence::PortableText);
            const int key = keys[0].key();
            for (const char* when : {"playing", "held down", "start panel", "start panel back", "hidden",
                                     "message open", "error report open", "handler running"})
                QTest::addRow("%s, %s", sign.label, when)
                    << sign.Control() << key << "picture: " + sign.Released() << when
                    << (QByteArray(when) == "playing" || QByteArray(when) == "held down");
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

        if (when == "message open" || when == "error report open" || when == "handler running") {
            // The key comes once while a dialog or a handler holds the window,
            // the event loop running as a dialog's would.
            WhileBusy(game, when, [&] {
                pressKey();
                QCoreApplication::processEvents();
            });
        } else if (when == "held down") {
            // The key repeats while it is held, then is let go.
            QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : form;
            for (const bool repeat : {false, true, true, true})
                QTest::simulateEvent(focused, true, key, Qt::ControlModifier, QString(), repeat);
            QTest::simulateEvent(focused, false, key, Qt::ControlModifier, QString(), false);
        } else {
            pressKey();
            QVERIFY2(recorder.log.isEmpty(), "the click waits for the event loop");
        }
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

    // Assistive technology writes the letter field only while the player
    // could type in it: not while a message or the error report is open, nor
    // while a handler runs. Once that is over it may write again.
    // clang-format off
    void letterFieldRefusesWritingWhileBusy_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("message open") << "message open";
        QTest::newRow("error report open") << "error report open";
        QTest::newRow("handler running") << "handler running";
    }
    // clang-format on
    void letterFieldRefusesWritingWhileBusy()
    {
        QFETCH(QString, when);
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        game.start("Ans", 1, when == "handler running");
        QAccessibleInterface* face = accessible(form->Edit1);
        QVERIFY(face->editableTextInterface());

        QStringList refused;
        WhileBusy(game, when, [&] {
            const QString before = form->Edit1->text();
            face->setText(QAccessible::Value, "m");
            face->editableTextInterface()->insertText(0, "k");
            face->editableTextInterface()->replaceText(0, int(before.size()), "z");
            if (!before.isEmpty())
                face->editableTextInterface()->deleteText(0, 1);
            refused << (form->Edit1->text() == before ? "refused" : "written: " + form->Edit1->text());
        });
        QCOMPARE(refused, QStringList{"refused"});

        face->setText(QAccessible::Value, "m");
        QCOMPARE(form->Edit1->text(), QStringLiteral("M"));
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

    // Qt's bridge drops the window's activation and focus that come before it
    // is active; once it is, both are told again, from the event loop (after
    // Qt has joined the registry), and only while a window is active.
    void activationAndFocusToldOnceActive()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTRY_COMPARE(QApplication::focusWidget(), form->Edit2);
        QStringList told;
        auto previous = toolkit::SetAccessibilityBus(std::make_unique<ActivationBus>(told));
        QAccessible::setActive(true);
        QCOMPARE(told, QStringList());
        QTRY_COMPARE(told, (QStringList{"active: Vorrel", "focus: Naam"}));

        // Without an active window nothing is told: its activation is still to come.
        told.clear();
        form->hide();
        QTRY_VERIFY(!QApplication::activeWindow());
        QAccessible::setActive(true);
        QTest::qWait(50);
        QCOMPARE(told, QStringList());
        toolkit::SetAccessibilityBus(std::move(previous));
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
