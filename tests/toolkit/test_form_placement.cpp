// Where a window designed at (24, 29) with a 1063 x 608 client area lands on
// screens of every size: at its designed place and size where the screen's
// free area holds it with its frame, else inside that area, as large as fits
// and as close to the designed place as fits.

#include "toolkit/Form.h"

#include <QTest>
#include <QWindow>

using toolkit::TForm;

class TestFormPlacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // clang-format off
    void placed_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("frame"); // for a frame 2 pixels wide on each side
        QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << QRect(24, 29, 1067, 612);
        QTest::newRow("1280 x 720") << QRect(0, 0, 1280, 720) << QRect(24, 29, 1067, 612);
        QTest::newRow("just large enough") << QRect(0, 0, 1091, 641) << QRect(24, 29, 1067, 612);
        QTest::newRow("one pixel too narrow") << QRect(0, 0, 1090, 641) << QRect(23, 29, 1067, 612);
        QTest::newRow("1024 x 600") << QRect(0, 0, 1024, 600) << QRect(0, 0, 1024, 600);
        QTest::newRow("800 x 600") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
        QTest::newRow("a panel taking the top") << QRect(0, 32, 1280, 688) << QRect(24, 32, 1067, 612);
        QTest::newRow("a dock on the left of 1024 x 768") << QRect(64, 0, 960, 768) << QRect(64, 29, 960, 612);
        QTest::newRow("a second screen to the right") << QRect(1920, 0, 1024, 600) << QRect(1920, 0, 1024, 600);
    }
    // clang-format on
    void placed()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, frame);
        TForm form;
        form.SetBounds(24, 29, 1063, 608);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowHandle()->frameMargins(), QMargins(2, 2, 2, 2));
        // On the tests' large screen, as designed.
        QCOMPARE(form.frameGeometry(), QRect(24, 29, 1067, 612));
        QCOMPARE(form.size(), QSize(1063, 608));

        form.PlaceInside(available);
        QTRY_COMPARE(form.frameGeometry(), frame);
        QCOMPARE(form.size(), frame.size() - QSize(4, 4));
        QVERIFY(available.contains(form.frameGeometry()));
    }

    // A maximised window is left as it is.
    void maximisedStays()
    {
        TForm form;
        form.SetBounds(24, 29, 1063, 608);
        form.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect maximised = form.frameGeometry();
        form.PlaceInside(QRect(0, 0, 800, 600));
        QCOMPARE(form.frameGeometry(), maximised);
    }
};

QTEST_MAIN(TestFormPlacement)
#include "test_form_placement.moc"
