// The message dialog and the error report: the application title they show,
// and the real boxes, built but never opened modally, with plain text and
// one button, inside the screen (the test runs on a desktop's screen and on
// one of 800 x 600) with the whole text to read.

#include "toolkit/Dialogs.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <functional>

using namespace toolkit;

namespace {

// The label showing the box's text.
QLabel* shownText(const QMessageBox& box)
{
    for (QLabel* label : box.findChildren<QLabel*>())
        if (label->isVisible() && label->text() == box.text())
            return label;
    return nullptr;
}

// The widest frame a window manager may still give a box whose frame is not
// known yet: a title bar and thin edges.
const QMargins kLeastFrame(4, 24, 4, 4);

// What the player sees of a box: where its frame lies on the screen, how
// wide its text is laid out, and whether the text's end comes into view.
QString Geometry(const QMessageBox& box, const QLabel& label)
{
    const QRect frame = box.frameGeometry();
    return QStringLiteral("frame %1,%2 %3 x %4, text %5 wide")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(label.width());
}

// Scrolls with `step` until the bar stops moving: true when it ended at its end.
bool ScrollsToTheEnd(QScrollBar* bar, const std::function<void()>& step)
{
    for (int last = -1; bar->value() != last;) {
        last = bar->value();
        step();
    }
    return bar->value() == bar->maximum();
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // clang-format off
    void title_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/games/vorrel" << "vorrel";
        QTest::newRow("capitals with extension") << "C/GAMES/VORREL.EXE" << "Vorrel";
        QTest::newRow("cut at first full stop") << "/opt/Mijn.Spel.bin" << "Mijn";
        QTest::newRow("first character unchanged") << "vORREL" << "vorrel";
        QTest::newRow("starts with full stop") << "/tmp/.hidden" << "";
        QTest::newRow("one character") << "X.exe" << "X";
    }
    // clang-format on
    void title()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(TitleFromFileName(path), title);
    }

    // The real dialog boxes, built but never opened: a name with markup or
    // an ampersand shows exactly as typed, and one OK button answers both
    // Enter and Escape.
    // clang-format off
    void dialogBoxes_data()
    {
        QTest::addColumn<bool>("report");
        QTest::addColumn<int>("icon");
        QTest::newRow("message dialog") << false << int(QMessageBox::NoIcon);
        QTest::newRow("error report") << true << int(QMessageBox::Critical);
    }
    // clang-format on
    void dialogBoxes()
    {
        QFETCH(bool, report);
        QFETCH(int, icon);
        const QString text = QStringLiteral("<b>Bo</b> & Co, voer wel een letter in!");
        const std::unique_ptr<QMessageBox> box =
            report ? BuildErrorReportBox("Vorrel", text) : BuildMessageDialogBox("Vorrel", text);
        QVERIFY(!box->isVisible());
        QCOMPARE(box->windowTitle(), QStringLiteral("Vorrel"));
        QCOMPARE(int(box->icon()), icon);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        // The label the text is drawn with.
        box->setWindowModality(Qt::NonModal);
        box->show();
        QLabel* label = shownText(*box);
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        box->hide();
        const QList<QAbstractButton*> buttons = box->buttons();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->text(), QStringLiteral("OK"));
        QCOMPARE(box->defaultButton(), buttons[0]);
        QCOMPARE(box->escapeButton(), buttons[0]);
    }

    // Shown (not modally), a box lies inside the screen's free area, frame
    // included; its text wraps at most half the screen wide, and a word
    // wider than a line (a path, a long name) breaks inside, so the label
    // is high enough for every character of the text.
    // clang-format off
    void fitsTheScreen_data()
    {
        const QString folder = QString(200, QLatin1Char('m'));
        QTest::addColumn<bool>("report");
        QTest::addColumn<QString>("text");
        QTest::newRow("short message") << false << "1 keer klikken is genoeg";
        QTest::newRow("path with a long folder name") << true
            << "Cannot open file \"/home/ans/" + folder + "/spel/try4.bmp\". No such file or directory.";
        QTest::newRow("long name without spaces") << false
            << QString(150, QLatin1Char('W')) + ". Je hebt 0 keer gewonnen, en 0 keer verloren";
        QTest::newRow("many lines") << true << QString(60, QLatin1Char('\n')).replace("\n", "Regel\n");
    }
    // clang-format on
    void fitsTheScreen()
    {
        QFETCH(bool, report);
        QFETCH(QString, text);
        const std::unique_ptr<QMessageBox> box =
            report ? BuildErrorReportBox("Vorrel", text) : BuildMessageDialogBox("Vorrel", text);
        box->setWindowModality(Qt::NonModal);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const QRect screen = box->screen()->availableGeometry();
        QVERIFY2(
            screen.contains(box->frameGeometry()),
            qPrintable(QStringLiteral("%1 x %2").arg(box->frameGeometry().width()).arg(box->frameGeometry().height())));
        QLabel* label = shownText(*box);
        QVERIFY(label);
        // The label is high enough for the whole text at its width.
        const QFontMetrics metrics(label->font());
        const int lines = label->height() / metrics.lineSpacing();
        QVERIFY2(lines * label->width() >= metrics.horizontalAdvance(QString(text).remove('\n')),
                 qPrintable(QStringLiteral("%1 lines of %2").arg(lines).arg(label->width())));
        QVERIFY(lines >= text.count('\n') + 1);
        // Shown inside the box, whole or, where the screen is too small for
        // it, scrolled to the end by its scroll bar.
        const QRect shown = label->visibleRegion().boundingRect();
        QVERIFY(box->rect().contains(QRect(label->mapTo(box.get(), shown.topLeft()), shown.size())));
        QCOMPARE(shown.width(), label->width());
        if (shown.height() < label->height()) {
            auto* scroll = qobject_cast<QScrollArea*>(label->parentWidget()->parentWidget());
            QVERIFY(scroll && scroll->verticalScrollBar()->isVisible());
            QCOMPARE(scroll->verticalScrollBar()->maximum(), label->height() - shown.height());
            QCOMPARE(scroll->focusPolicy(), Qt::StrongFocus);
        } else {
            QVERIFY2(label->width() <= screen.width() / 2, qPrintable(QString::number(label->width())));
        }
        box->hide();
    }

    // A name of the name field's 32,767 characters, pasted, in every message
    // built with it, and a report as long: on every screen the box lies
    // inside the free area, frame counted (also before the window manager
    // has framed it); the text is laid out inside the box, the scroll bar
    // beside it inside the box too, and the text's end comes into view by
    // the keys and by the wheel.
    // clang-format off
    void longNameOnEveryScreen_data()
    {
        QTest::addColumn<bool>("report");
        QTest::addColumn<QString>("text"); // %1: the name
        QTest::newRow("empty letter field") << false << "%1, voer wel een letter in!";
        QTest::newRow("letter used") << false << "%1 ,kies een andere letter, deze heb je al gebruikt!";
        QTest::newRow("no letter") << false << "%1, voer een Letter in!";
        QTest::newRow("win") << false << "%1! Je hebt gewonnen! Goedzo!";
        QTest::newRow("loss") << false << "Helaas %1 Je hebt verloren!";
        QTest::newRow("next word") << false << "Ben je klaar voor het volgende woord %1?";
        QTest::newRow("score") << false << "%1. Je hebt 0 keer gewonnen, en 0 keer verloren";
        QTest::newRow("report") << true << "Cannot open file \"/home/%1/try4.bmp\". No such file or directory";
    }
    // clang-format on
    void longNameOnEveryScreen()
    {
        QFETCH(bool, report);
        QFETCH(QString, text);
        // Words of every length, the longest wider than any screen.
        QString name;
        for (int word = 1; name.size() < 32767; word = word * 3 % 4001)
            name += QString(word, QLatin1Char('W')) + QLatin1Char(' ');
        name.truncate(32767);
        text = text.arg(name);

        for (QScreen* screen : QGuiApplication::screens()) {
            // The box opens on the screen of the window that is active.
            QWidget window;
            window.setScreen(screen);
            window.setGeometry(QRect(screen->availableGeometry().topLeft() + QPoint(50, 50), QSize(200, 100)));
            window.show();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            const std::unique_ptr<QMessageBox> box =
                report ? BuildErrorReportBox("Vorrel", text) : BuildMessageDialogBox("Vorrel", text);
            box->setWindowModality(Qt::NonModal);
            box->show();
            QVERIFY(QTest::qWaitForWindowExposed(box.get()));
            QCoreApplication::processEvents(); // Qt's own sizing comes with the layout's requests
            QLabel* label = shownText(*box);
            QVERIFY(label);
            const QString seen = screen->name() + ": " + Geometry(*box, *label);
            const QRect available = screen->availableGeometry();
            const QMargins known = box->windowHandle()->frameMargins();
            const QRect frame = known.isNull() ? box->geometry().marginsAdded(kLeastFrame) : box->frameGeometry();
            QVERIFY2(available.contains(frame), qPrintable(seen));

            // Laid out no wider than the view it scrolls in, which lies in
            // the box, with the scroll bar beside the text.
            auto* scroll = qobject_cast<QScrollArea*>(label->parentWidget()->parentWidget());
            QVERIFY(scroll);
            QVERIFY2(box->rect().contains(QRect(scroll->mapTo(box.get(), QPoint()), scroll->size())), qPrintable(seen));
            QVERIFY2(label->width() <= scroll->viewport()->width(), qPrintable(seen));
            QScrollBar* bar = scroll->verticalScrollBar();
            QVERIFY2(bar->isVisible(), qPrintable(seen));
            const QRect barInBox(bar->mapTo(box.get(), QPoint()), bar->size());
            QVERIFY2(box->rect().contains(barInBox), qPrintable(seen));
            QVERIFY2(label->mapTo(box.get(), QPoint(label->width(), 0)).x() <= barInBox.left(), qPrintable(seen));
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(seen));

            // Its end, by the keys and by the wheel.
            QCOMPARE(scroll->focusPolicy(), Qt::StrongFocus);
            bar->setValue(0);
            QVERIFY2(ScrollsToTheEnd(bar, [&] { QTest::keyClick(scroll, Qt::Key_PageDown); }), qPrintable(seen));
            QCOMPARE(label->visibleRegion().boundingRect().bottom(), label->height() - 1);
            bar->setValue(0);
            QVERIFY2(ScrollsToTheEnd(bar,
                                     [&] {
                                         const QPointF at = scroll->viewport()->rect().center();
                                         QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(),
                                                           QPoint(0, -120 * 10), Qt::NoButton, Qt::NoModifier,
                                                           Qt::NoScrollPhase, false);
                                         QCoreApplication::sendEvent(scroll->viewport(), &wheel);
                                     }),
                     qPrintable(seen));
            box->hide();
        }
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
