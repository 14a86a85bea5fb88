// Contrast between colours, the readable text colour on a fixed background,
// and a surface inside another whose colours it takes its text colour from.

#include "toolkit/Colours.h"
#include "toolkit/Controls.h"

#include <QTest>

using namespace toolkit;

class TestColours : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void contrast_data()
    {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("equal") << QColor("#777777") << QColor("#777777") << 1.0;
        QTest::newRow("Adwaita-Dark's text on white") << QColor("#eeeeec") << QColor(Qt::white) << 1.16;
        QTest::newRow("the least grey for 4.5:1") << QColor("#767676") << QColor(Qt::white) << 4.54;
        QTest::newRow("green weighs most") << QColor(Qt::green) << QColor(Qt::black) << 15.3;
        QTest::newRow("blue weighs least") << QColor(Qt::blue) << QColor(Qt::black) << 2.44;
    }
    // clang-format on
    void contrast()
    {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(ContrastRatio(first, second) - ratio) < 0.01,
                 qPrintable(QString::number(ContrastRatio(first, second))));
    }

    // clang-format off
    void readable_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("dark blue on white, kept") << QColor(Qt::white) << QColor("#1a237e") << QColor("#1a237e");
        QTest::newRow("white on white") << QColor(Qt::white) << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("grey of 5.7:1 on white") << QColor(Qt::white) << QColor("#666666") << QColor(Qt::black);
        QTest::newRow("grey of 7.0:1 on white, kept") << QColor(Qt::white) << QColor("#595959") << QColor("#595959");
        QTest::newRow("black on black") << QColor(Qt::black) << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("yellow on black, kept") << QColor(Qt::black) << QColor(Qt::yellow) << QColor(Qt::yellow);
        QTest::newRow("dark grey on mid grey") << QColor("#777777") << QColor("#333333") << QColor(Qt::black);
    }
    // clang-format on
    void readable()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        QFETCH(QColor, shown);
        QCOMPARE(ReadableOn(background, text), shown);
    }

    // A surface inside a window takes the text colour from its parent: here
    // a dark blue, readable on white, where the application's is black.
    void surfaceInsideAnother()
    {
        QWidget window;
        QPalette blue = window.palette();
        blue.setColor(QPalette::WindowText, "#1a237e");
        window.setPalette(blue);
        auto* surface = new QWidget(&window);
        FixSurfaceColour(surface, Qt::white);
        auto* label = new TLabel(surface, 0, 0, "_", TFont{QStringLiteral("Liberation Sans"), 13, false});
        QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor("#1a237e"));
        // Its parent's text turning white turns it black.
        blue.setColor(QPalette::WindowText, Qt::white);
        window.setPalette(blue);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
};

QTEST_MAIN(TestColours)
#include "test_colours.moc"
