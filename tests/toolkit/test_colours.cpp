// Contrast between colours, the readable text colour on a fixed background,
// and controls keeping their text readable on their parent's colour.

#include "toolkit/Colours.h"
#include "toolkit/Controls.h"

#include <QTest>

using namespace toolkit;

// Checks ContrastRatio and ReadableOn as plain functions, row by row from a data table, then
// watches two real controls apply the same kind of choice. Qt Test runs each test slot once per
// row of the slot with the same name plus "_data". The last test needs no table: it changes one
// parent's palette twice and reads the controls' palettes after each change, so its second half
// depends on the state the first half left.
class TestColours : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // clang-format off
    void contrast_data()
    {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        // The lighter colour goes on top of the fraction whichever argument it is: (1 + 0.05) / (0
        // + 0.05) = 21 both ways.
        QTest::newRow("either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("equal") << QColor("#777777") << QColor("#777777") << 1.0;
        QTest::newRow("Adwaita-Dark's text on white") << QColor("#eeeeec") << QColor(Qt::white) << 1.16;
        QTest::newRow("the least grey for 4.5:1") << QColor("#767676") << QColor(Qt::white) << 4.54;
        // Full green has a relative luminance of 0.7152, so against black the ratio is 0.7652 /
        // 0.05 = 15.304, within the tolerance of 15.3.
        QTest::newRow("green weighs most") << QColor(Qt::green) << QColor(Qt::black) << 15.3;
        QTest::newRow("blue weighs least") << QColor(Qt::blue) << QColor(Qt::black) << 2.44;
    }
    // clang-format on
    void contrast()
    {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(double, ratio);
        // The table's ratios are rounded, hence the tolerance; a failure prints the ratio that was
        // computed.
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
        // With the grey of 7.0:1 in the next row this brackets the limit: 5.7:1 is replaced, 7.0:1
        // is kept.
        QTest::newRow("grey of 5.7:1 on white") << QColor(Qt::white) << QColor("#666666") << QColor(Qt::black);
        QTest::newRow("grey of 7.0:1 on white, kept") << QColor(Qt::white) << QColor("#595959") << QColor("#595959");
        QTest::newRow("black on black") << QColor(Qt::black) << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("yellow on black, kept") << QColor(Qt::black) << QColor(Qt::yellow) << QColor(Qt::yellow);
        // Neither extreme reaches 7:1 here: black gives about 4.7:1 and white about 4.5:1, so the
        // better of the two is expected.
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

    // A label and a radio button on a white parent under a dark palette:
    // their text turns black and the radio button's circle white; once the
    // parent's text is readable on white (dark blue), they take it, and the
    // circle the parent's field colour again.
    void readableOnParent()
    {
        QWidget window;
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::white);
        // Setting a role without a colour group sets it for all groups, including the Inactive one
        // read below.
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, "#eeeeec");
        palette.setColor(QPalette::Base, "#2d2d2d");
        window.setPalette(palette);
        const TFont font{QStringLiteral("Liberation Sans"), 13, false};
        auto* label = new TLabel(&window, 0, 0, "_", font);
        auto* radio = new TRadioButton(&window, 0, 40, 100, 20, "Makkelijk", font);
        // The casts give the braced list a single element type, which the loop needs.
        for (QWidget* control : {static_cast<QWidget*>(label), static_cast<QWidget*>(radio)})
            for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                QCOMPARE(control->palette().color(QPalette::Inactive, role), QColor(Qt::black));
        QCOMPARE(radio->palette().color(QPalette::Base), QColor(Qt::white));

        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, "#1a237e");
        palette.setColor(QPalette::Base, "#f8f8f8");
        // The controls must work from the parent's new palette here; one that held on to its
        // earlier black would fail.
        window.setPalette(palette);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor("#1a237e"));
        QCOMPARE(radio->palette().color(QPalette::Text), QColor("#1a237e"));
        QCOMPARE(radio->palette().color(QPalette::Base), QColor("#f8f8f8"));
    }
};

QTEST_MAIN(TestColours)
#include "test_colours.moc"
