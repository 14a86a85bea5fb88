// The game on a screen too small for its window (800 x 600, Qt's offscreen
// screen as the build configures it for this test): the window opens inside
// the screen, frame included; its client area scrolls, every control
// stays reachable, with the mouse by scrolling and with the keys, and the
// view follows the focus.

#include "GameFixture.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

namespace {

// The part of the control the scrolled client area shows, in its own coordinates.
QRect shownPart(QWidget* control, QScrollArea* scroll)
{
    const QRect view = scroll->viewport()->rect();
    const QRect inView(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
    return (inView & view).translated(-inView.topLeft());
}

} // namespace

class TestSmallScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensInsideTheScreen()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        QCOMPARE(form->screen()->availableGeometry(), QRect(0, 0, 800, 600));
        // The frame is 2 pixels wide on each side offscreen.
        QTRY_COMPARE(form->frameGeometry(), QRect(0, 0, 800, 600));
        QCOMPARE(form->size(), QSize(796, 596));
        auto* scroll = form->findChild<QScrollArea*>();
        QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        QCOMPARE(form->StatusBar1->geometry(), QRect(0, 576, 796, 20));
        // Nothing inside moves: scrolled to its far corner, the start panel
        // shows to its end.
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QCOMPARE(shownPart(form->Panel1, scroll).bottomRight(), form->Panel1->rect().bottomRight());
        QCOMPARE(form->Panel1->geometry(), QRect(0, 0, 1057, 585));
    }

    // Tab brings the level choice, cut off at the right edge, into view; the
    // keys reach what shows of the buttons at that edge; a click reaches a
    // scrolled-in button.
    void everyControlReachable()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        QVERIFY(QTest::qWaitForWindowActive(form));
        auto* scroll = form->findChild<QScrollArea*>();
        QTRY_VERIFY(form->Edit2->hasFocus());
        QVERIFY(shownPart(form->RadioButton1, scroll) != form->RadioButton1->rect());
        QTest::keyClick(form->Edit2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->RadioButton1);
        QCOMPARE(shownPart(form->RadioButton1, scroll), form->RadioButton1->rect());
        QTest::keyClick(form->RadioButton1, Qt::Key_Down);
        QVERIFY(form->RadioButton2->isChecked());
        QCOMPARE(shownPart(form->RadioButton2, scroll), form->RadioButton2->rect());

        game.start("Ans");
        QVERIFY(toolkit::IsReachable(form->Image4));
        game.recorder().clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_COMPARE(game.recorder().messages(), QStringList{"Ans. Je hebt 0 keer gewonnen, en 0 keer verloren"});

        // SPEEL OPNIEUW scrolled into view takes the mouse.
        scroll->ensureWidgetVisible(form->Image5, 0, 0);
        game.recorder().clear();
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          form->Image5->mapTo(form, form->Image5->rect().center() + QPoint(60, 0)));
        QCOMPARE(game.recorder().messages(), QStringList{"Ans. Je hebt 0 keer gewonnen, en 0 keer verloren"});
        QVERIFY(form->Panel1->isVisible());
    }

    // The view follows the focus: after Tab to the sound box and back to the
    // name field, START gives the letter field the focus, and it shows with
    // TRY! whole; so it does when the window comes back from another (as
    // when a message closes) with the view scrolled away meanwhile.
    void focusInView()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        QVERIFY(QTest::qWaitForWindowActive(form));
        auto* scroll = form->findChild<QScrollArea*>();
        QTRY_VERIFY(form->Edit2->hasFocus());
        QCOMPARE(shownPart(form->Edit2, scroll), form->Edit2->rect());
        QCOMPARE(shownPart(form->Image6, scroll), form->Image6->rect());
        QTest::keyClick(form->Edit2, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->CheckBox1);
        QCOMPARE(shownPart(form->CheckBox1, scroll), form->CheckBox1->rect());
        QTest::keyClick(form->CheckBox1, Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form->Edit2);
        QTest::keyClicks(form->Edit2, "Ans");
        QTest::keyClick(form->Edit2, Qt::Key_Return);
        QTRY_VERIFY(form->Edit1->hasFocus());
        QCOMPARE(shownPart(form->Edit1, scroll), form->Edit1->rect());
        QCOMPARE(shownPart(form->Image2, scroll), form->Image2->rect());

        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QVERIFY(shownPart(form->Image2, scroll) != form->Image2->rect());
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.close();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QVERIFY(form->Edit1->hasFocus());
        QCOMPARE(shownPart(form->Edit1, scroll), form->Edit1->rect());
        QCOMPARE(shownPart(form->Image2, scroll), form->Image2->rect());
    }
};

QTEST_MAIN(TestSmallScreen)
#include "test_small_screen.moc"
