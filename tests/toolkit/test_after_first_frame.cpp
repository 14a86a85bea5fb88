// Work held until the first frame: it runs once, after the window's first
// paint has gone out, and at once for a window that shows already.

#include "toolkit/Application.h"

#include <QApplication>
#include <QPaintEvent>
#include <QStringList>
#include <QWidget>
#include <QtTest>

namespace {

// A window that logs its paints.
struct LoggingWindow : QWidget {
    QStringList* log = nullptr;
    void paintEvent(QPaintEvent*) override { *log << QStringLiteral("paint"); }
};

} // namespace

class TestAfterFirstFrame : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runsOnceAfterTheFirstPaint()
    {
        QStringList log;
        LoggingWindow window;
        window.log = &log;
        window.resize(200, 100);
        window.show();
        toolkit::AfterFirstFrame(&window, [&log] { log << QStringLiteral("work"); });
        QCOMPARE(log, QStringList());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(log.count(QStringLiteral("work")), 1);
        QCOMPARE(log.first(), QStringLiteral("paint"));
        window.update();
        QTest::qWait(100);
        QCOMPARE(log.count(QStringLiteral("work")), 1);
    }

    void runsAtOnceWhenTheWindowShowsAlready()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool ran = false;
        toolkit::AfterFirstFrame(&window, [&ran] { ran = true; });
        QVERIFY(ran);
    }
};

QTEST_MAIN(TestAfterFirstFrame)
#include "test_after_first_frame.moc"
