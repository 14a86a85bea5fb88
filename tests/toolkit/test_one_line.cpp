// An edit field holds one line: line ends and other control characters
// never enter it, however the text arrives, and every printable character
// stays as it is.

#include "toolkit/Accessible.h"
#include "toolkit/Controls.h"
#include "toolkit/Edit.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

using namespace toolkit;

namespace {
const TFont kFont{QStringLiteral("Liberation Sans"), 13, false};
} // namespace

// The paste, input and limit tests each build their own window and edit, so no text, cursor or
// limit carries over from one to the next; only the clipboard is shared, and a test that pastes
// fills it first.
class TestOneLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the first test, so everyWayIn queries its accessible interface
    // with the toolkit's accessibility already installed.
    void initTestCase() { toolkit::InstallAccessibility(); }

    // clang-format off
    void pasted_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("field");
        QTest::newRow("a line end") << "Piet\n" << "Piet";
        QTest::newRow("a Windows line end") << "Piet\r\n" << "Piet";
        // A line end between two words is dropped without a blank in its place, so the words join.
        QTest::newRow("two lines") << "Piet\nJansen" << "PietJansen";
        // The tab is the exception among the controls here: it becomes a blank instead of
        // vanishing.
        QTest::newRow("a tab") << "Piet\tJansen" << "Piet Jansen";
        QTest::newRow("Unicode line and paragraph separators")
            << QStringLiteral("Pi\u2028et\u2029") << "Piet";
        // Only the escape character itself goes; the "[1m" after it is printable and stays as
        // ordinary text.
        QTest::newRow("escape, bell, delete and a C1 control")
            << QStringLiteral("\x1b[1mPi\aet\x7f\u0085") << "[1mPiet";
        // Input and expectation are the same string: markup and entities are neither interpreted
        // nor stripped, and the no-break space does not turn into a plain one.
        QTest::newRow("printable characters stay")
            << QStringLiteral("<b>Piet</b> &amp; \u00e9\u00df\u20ac \u00a0!") << QStringLiteral("<b>Piet</b> &amp; \u00e9\u00df\u20ac \u00a0!");
    }
    // clang-format on
    void pasted()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, field);
        QWidget window;
        // The window is the parent and deletes the edit when it leaves scope.
        auto* edit = new TEdit(&window, 0, 0, 200, 20, kFont);
        window.show();
        // A widget gets keyboard focus only in an active window, so the wait comes before
        // setFocus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), field);
    }

    // The cursor stays behind what was pasted, among the characters kept.
    void cursorAfterPaste()
    {
        QWidget window;
        auto* edit = new TEdit(&window, 0, 0, 200, 20, kFont);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        edit->setText("ABCD");
        // This has to follow setText, which moves the cursor to the end.
        edit->setCursorPosition(2);
        // Of these five characters two are kept, the tab as a blank and the X, so the cursor goes
        // from 2 to 4; counting the raw text would give 7.
        QGuiApplication::clipboard()->setText("\n\tX\r\n");
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), QStringLiteral("AB XCD"));
        QCOMPARE(edit->cursorPosition(), 4);
    }

    // clang-format off
    void everyWayIn_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("set by the program") << "set";
        QTest::newRow("assistive technology sets the value") << "value";
        QTest::newRow("assistive technology inserts") << "insert";
        QTest::newRow("an input method commits") << "input method";
        QTest::newRow("dropped") << "drop";
    }
    // clang-format on
    void everyWayIn()
    {
        QFETCH(QString, way);
        QWidget window;
        auto* edit = new TEdit(&window, 0, 0, 200, 20, kFont);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        const QString text = QStringLiteral("Pi\tet\n");
        // Queried for every row, though only the "value" and "insert" rows use it.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(edit);
        if (way == "set") {
            edit->SetText("Pi\tet\n");
        } else if (way == "value") {
            face->setText(QAccessible::Value, text);
        } else if (way == "insert") {
            face->editableTextInterface()->insertText(0, text);
        } else if (way == "input method") {
            QInputMethodEvent event;
            event.setCommitString(text);
            QCoreApplication::sendEvent(edit, &event);
        } else {
            // The drag and drop events keep a pointer to this data, so it must outlive both.
            QMimeData data;
            data.setText(text);
            const QPoint at(5, 10);
            // A drop is preceded by a drag entering the widget, so the edit gets both events in
            // that order.
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(edit, &enter);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(edit, &drop);
        }
        // One expectation serves every row: the field starts empty, the tab becomes a blank and
        // the line end goes.
        QCOMPARE(edit->text(), QStringLiteral("Pi et"));
    }

    // A field of one character keeps its limit.
    void lengthLimitStays()
    {
        QWidget window;
        auto* edit = new TEdit(&window, 0, 0, 50, 20, kFont);
        edit->SetMaxLength(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        // Two characters arrive at a field with room for one; the line end goes and the letter
        // fits.
        QGuiApplication::clipboard()->setText("a\n");
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), QStringLiteral("a"));
        // The field is now full, so a typed letter neither joins nor replaces the first.
        QTest::keyClicks(edit, "b");
        QCOMPARE(edit->text(), QStringLiteral("a"));
    }
};

QTEST_MAIN(TestOneLine)
#include "test_one_line.moc"
