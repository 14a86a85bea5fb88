// The status bar texts of the series: each writer fills its own panel only,
// with the count in plain decimal and the name as typed, markup included.

#include "GameFixture.h"
#include "engine/Status.h"

#include <QTest>

using toolkit::TStatusBar;

// Each row names a writer and the value it shows, and panels() runs that writer alone on a new
// window.
class TestStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // clang-format off
    void panels_data()
    {
        QTest::addColumn<QString>("writer");
        // Names and counts share this byte column; panels() turns it into a number where a counter
        // needs one.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("text");
        QTest::newRow("player") << "player" << QByteArray("Ans") << 0 << "Speler: Ans";
        QTest::newRow("no name") << "player" << QByteArray() << 0 << "Speler: ";
        QTest::newRow("a name with markup") << "player" << QByteArray("<b>Bo</b> & Co") << 0 << "Speler: <b>Bo</b> & Co";
        // The single byte EB must come out as U+00EB, so this row fails if names are read as
        // UTF-8.
        QTest::newRow("a name in Windows-1252") << "player" << QByteArray("Zo\xEB") << 0 << "Speler: Zo\u00EB";
        QTest::newRow("none won") << "won" << QByteArray("0") << 1 << "Gewonnen: 0 keer.";
        QTest::newRow("twelve won") << "won" << QByteArray("12") << 1 << "Gewonnen: 12 keer.";
        QTest::newRow("seven lost") << "lost" << QByteArray("7") << 2 << "Verloren: 7 keer.";
        QTest::newRow("easy level") << "level" << QByteArray("Makkelijk") << 3 << "Niveau: Makkelijk";
        QTest::newRow("between series") << "level" << QByteArray() << 3 << "Niveau: ";
    }
    // clang-format on
    void panels()
    {
        QFETCH(QString, writer);
        QFETCH(QByteArray, value);
        QFETCH(int, panel);
        QFETCH(QString, text);
        GameFixture game("AAP\n", "OLIFANT\n");
        TStatusBar* bar = game.form()->StatusBar1;
        // Marks every panel first, so a writer that touches a neighbour's panel shows up below.
        for (int i = 0; i < bar->PanelCount(); ++i)
            bar->SetPanelText(i, "-");
        // The name and both counts reach their writers through globals, which must be set before
        // the call; the level is passed as an argument.
        if (writer == "player") {
            PlayerName = value.toStdString();
            ShowPlayer();
        } else if (writer == "won") {
            GamesWon = value.toInt();
            ShowGamesWon();
        } else if (writer == "lost") {
            GamesLost = value.toInt();
            ShowGamesLost();
        } else {
            // For the empty value constData() still points to a terminated empty string, so
            // ShowLevel gets no null pointer.
            ShowLevel(value.constData());
        }
        for (int i = 0; i < bar->PanelCount(); ++i)
            QCOMPARE(game.panel(i), i == panel ? text : QStringLiteral("-"));
    }
};

QTEST_MAIN(TestStatus)
#include "test_status.moc"
