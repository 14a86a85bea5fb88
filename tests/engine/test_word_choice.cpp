// Choosing the word of a game and setting up the next one, on the real
// offscreen main window.

#include "GameFixture.h"
#include "engine/WordChoice.h"
#include "toolkit/Random.h"

#include <QTest>

using toolkit::TLabel;

namespace {
// Counts the slots actually shown instead of trusting WordLength, so the tests can hold the two
// against each other.
int visibleLetterSlots()
{
    int count = 0;
    for (TLabel* slot : WordSlots)
        count += toolkit::IsControlVisible(slot);
    return count;
}
} // namespace

// Most tests set the game's globals directly and call PickWord or NextWord; noPlayableWord goes
// through the start panel instead.
class TestWordChoice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // clang-format off
    void levelChoosesList_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("word");
        QTest::newRow("easy") << 1 << "AAP";
        QTest::newRow("hard") << 2 << "OLIFANT";
        // Level 0 must draw from the hard list, just as level 2 does.
        QTest::newRow("before the first start") << 0 << "OLIFANT";
    }
    // clang-format on
    void levelChoosesList()
    {
        QFETCH(int, level);
        QFETCH(QString, word);
        GameFixture game("AAP\n", "OLIFANT\n");
        Level = level;
        // With one entry in the list the same word has to come up on each pick; a rule against
        // repeats would break here.
        for (int i = 0; i < 3; ++i) {
            PickWord();
            QCOMPARE(toolkit::AnsiToUnicode(CurrentWord), word);
        }
        QCOMPARE(WordLength, word.size());
        QCOMPARE(visibleLetterSlots(), word.size());
    }

    // A pick starts a game: no hits and no loss counted for it yet; the rest
    // of the game state and the wrong-letter slots stay as they were.
    void pickChangesOnlyWordAndSlots()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        Level = 1;
        // These values differ from those of a new game, so a reset or a skipped reset is visible
        // afterwards.
        WrongCount = 3;
        UsedLetters = "XY";
        DistinctCount = 5;
        HitCount = 2;
        LossCounted = true;
        WrongSlots[0]->SetCaption("X");
        PickWord();
        QCOMPARE(HitCount, 0);
        QVERIFY(!LossCounted);
        QCOMPARE(WrongCount, 3);
        QCOMPARE(UsedLetters, std::string("XY"));
        QCOMPARE(DistinctCount, 5);
        QCOMPARE(WrongSlots[0]->Caption(), std::string("X"));
        QCOMPARE(game.letterSlots(), QStringLiteral("___"));
        // An empty log means the pick itself raised no dialog and loaded no picture.
        QVERIFY(game.recorder().log.isEmpty());
    }

    // clang-format off
    void wordLengths_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("length");
        // A blank line is an entry and can be drawn, giving a word of length 0 without slots; a
        // file with no lines has no entry at all.
        QTest::newRow("empty entry") << QByteArray("\n") << 0;
        QTest::newRow("24 characters") << QByteArray(24, 'W') + "\n" << 24;
        // One character over the limit of 24 leaves KAT as the only candidate, hence length 3.
        QTest::newRow("25 characters is never played") << QByteArray(25, 'L') + "\nKAT\n" << 3;
        QTest::newRow("10 MB line is never played") << QByteArray(10 << 20, 'L') + "\nKAT\n" << 3;
    }
    // clang-format on
    void wordLengths()
    {
        QFETCH(QByteArray, list);
        QFETCH(int, length);
        GameFixture game(list, "OLIFANT\n");
        Level = 1;
        // If the long line could be drawn as often as KAT, a single pick would miss that half the
        // time, five picks only once in 32.
        for (int i = 0; i < 5; ++i) {
            PickWord();
            QCOMPARE(WordLength, length);
            QCOMPARE(visibleLetterSlots(), length);
        }
    }

    void drawIsUniformOverPlayableEntries()
    {
        // Four entries, three of them playable: the long one sits in the middle so that skipping
        // it could favour a neighbour.
        GameFixture game("A\nB\n" + QByteArray(30, 'X') + "\nC\n", "OLIFANT\n");
        Level = 1;
        // Must follow the fixture, because creating the window reseeds the generator; the fixed
        // seed makes the counts repeatable.
        toolkit::SetRandomGenerator(toolkit::RandomGenerator(7));
        QMap<QString, int> seen;
        for (int i = 0; i < 3000; ++i) {
            PickWord();
            ++seen[toolkit::AnsiToUnicode(CurrentWord)];
        }
        // QMap returns its keys sorted, so the order of the draws does not matter here.
        QCOMPARE(seen.keys(), (QStringList{"A", "B", "C"}));
        // An even draw gives each word about 1000 of the 3000 picks, with a spread of roughly 26.
        // If the long entry's share went to its neighbour, that word would get about 1500 and the
        // others 750, all outside these bounds.
        for (int count : seen)
            QVERIFY(count > 800 && count < 1200);
    }

    // No playable word: the player is told, the start panel returns, nothing is counted.
    // clang-format off
    void noPlayableWord_data()
    {
        QTest::addColumn<QByteArray>("easyList");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("afterASeries");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty easy list") << QByteArray() << 1 << false
                                         << "Er staat geen speelbaar woord in makkelijkewoordjes.txt.";
        QTest::newRow("only long words") << QByteArray(25, 'Q') + "\n" << 1 << false
                                         << "Er staat geen speelbaar woord in makkelijkewoordjes.txt.";
        // The last series' word leaves neither its length nor its slots behind.
        QTest::newRow("after a series on the other level") << QByteArray() << 1 << true
                                                           << "Er staat geen speelbaar woord in makkelijkewoordjes.txt.";
    }
    // clang-format on
    void noPlayableWord()
    {
        QFETCH(QByteArray, easyList);
        QFETCH(int, level);
        QFETCH(bool, afterASeries);
        QFETCH(QString, message);
        GameFixture game(easyList, "OLIFANT\n");
        if (afterASeries) {
            game.start("Ans", 2);
            game.tryCharacter("L");
            game.click(game.form()->Image5);
            QCOMPARE(WordLength, 7);
            // Drops what the first series recorded, so the comparison below sees only the messages
            // of the second start.
            game.recorder().clear();
        }
        game.start("Ans", level);
        // The whole list is compared, so a second message would fail as well.
        QCOMPARE(game.recorder().messages(), QStringList{message});
        QVERIFY(toolkit::IsControlVisible(game.form()->Panel1));
        QVERIFY(toolkit::IsControlVisible(game.form()->RadioButton1));
        QVERIFY(toolkit::IsControlVisible(game.form()->RadioButton2));
        QCOMPARE(WordLength, 0);
        QCOMPARE(visibleLetterSlots(), 0);
        // Both the counter and the bar's text are checked, since either could change without the
        // other.
        QCOMPARE(GamesLost, 0);
        QCOMPARE(game.panel(2), QStringLiteral("Verloren: 0 keer."));
        // The other level still plays.
        game.recorder().clear();
        game.start("Ans", 2);
        QCOMPARE(toolkit::AnsiToUnicode(CurrentWord), QStringLiteral("OLIFANT"));
        QVERIFY(!toolkit::IsControlVisible(game.form()->Panel1));
    }

    void nextWordClearsTheBoard()
    {
        // The words have 12 and 3 letters, so going from the hard one to the easy one must hide
        // nine slots.
        GameFixture game("AAP\n", "OLIFANTENPAD\n");
        Level = 2;
        PickWord();
        WrongCount = 2;
        UsedLetters = "QZ";
        for (int k = 0; k < 2; ++k) {
            WrongSlots[k]->show();
            WrongSlots[k]->SetCaption("Q");
        }
        WordSlots[0]->SetCaption("O");
        // Changed only after the first pick, so NextWord draws AAP while the board still shows the
        // hard word.
        Level = 1;
        PlayerName = "Ans";
        // Runs in the middle of NextWord, when the message is raised. A failing QCOMPARE leaves
        // only this lambda; the failure is still recorded for the test.
        game.recorder().onMessage = [&](const QString&) {
            // The ended game stays in view behind the announcement.
            QCOMPARE(WordSlots[0]->Caption(), std::string("O"));
            QCOMPARE(visibleLetterSlots(), 12);
            QCOMPARE(game.wrongLetters(), QStringLiteral("QQ"));
        };
        NextWord();
        QCOMPARE(game.recorder().messages(), QStringList{"Ben je klaar voor het volgende woord Ans?"});
        QCOMPARE(WrongCount, 0);
        QVERIFY(UsedLetters.empty());
        QCOMPARE(game.letterSlots(), QStringLiteral("___"));
        QCOMPARE(visibleLetterSlots(), 3);
        // Clearing empties the caption but does not hide the slot: the second one, shown above,
        // stays visible and blank, while the third was not shown and stays hidden.
        QVERIFY(toolkit::IsControlVisible(WrongSlots[1]));
        QCOMPARE(WrongSlots[1]->Caption(), std::string());
        QVERIFY(!toolkit::IsControlVisible(WrongSlots[2]));
    }

    // The window's creation seeds the generator from the clock, so each run
    // draws its own words, whatever the generator held before.
    void creationSeedsFromTheClock()
    {
        // Four draws from so large a range make a chance match between two runs negligible.
        const auto draws = [] {
            QList<int> values;
            for (int i = 0; i < 4; ++i)
                values << toolkit::Random(1 << 30);
            return values;
        };
        toolkit::SetRandomGenerator(toolkit::RandomGenerator(1));
        const QList<int> unseeded = draws();
        QList<int> runs[2];
        for (QList<int>& run : runs) {
            // Back to the state that gave the unseeded draws: if creation did not seed, run would
            // equal them.
            toolkit::SetRandomGenerator(toolkit::RandomGenerator(1));
            GameFixture game("AAP\n", "OLIFANT\n");
            run = draws();
        }
        QVERIFY(runs[0] != unseeded);
        QVERIFY(runs[1] != unseeded);
        QVERIFY(runs[0] != runs[1]);
    }

    // No name is set here, although an earlier test left "Ans" in PlayerName, so this also relies
    // on a new window starting with an empty name.
    void announcementWithEmptyName()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        Level = 1;
        NextWord();
        QCOMPARE(game.recorder().messages(), QStringList{"Ben je klaar voor het volgende woord ?"});
    }
};

QTEST_MAIN(TestWordChoice)
#include "test_word_choice.moc"
