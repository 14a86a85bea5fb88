// The board told to assistive technology: the sentence for a board, told
// once after START, after each evaluated try (once its effects on the board
// are made, before its message), after a skip and after the next word is
// picked; never while the start panel covers the field, and withdrawn when
// the panel comes back.

#include "GameFixture.h"
#include "engine/Spoken.h"
#include "toolkit/Announcer.h"

#include <QAccessible>
#include <QTest>

namespace {

const QString kTry = QStringLiteral("picture: trybutton1.bmp");
const QString kFreshBoard =
    QStringLiteral("announce: Woord van 3 letters: leeg, leeg, leeg. Foute letters: geen. Nog 10 fouten over.");

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

class TestSpoken : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The board is told after the effects of each try on it and before the
    // try's message; after START and the next word once the word is picked.
    void boardToldInOrder()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        Recorder& recorder = game.recorder();
        recorder.recordAnnouncements = true;
        game.start("Ans");
        QCOMPARE(recorder.log, (QStringList{"picture: buttonstart2.bmp", "picture: buttonstart1.bmp", kFreshBoard}));
        const auto after = [&](const QString& ch) {
            recorder.clear();
            game.tryCharacter(ch);
            return recorder.log;
        };
        QCOMPARE(after("Z"),
                 (QStringList{kTry, "picture: try0.bmp",
                              "announce: Woord van 3 letters: leeg, leeg, leeg. Foute letters: Z. Nog 9 fouten over."}));
        QCOMPARE(after("A"), (QStringList{kTry, "announce: Woord van 3 letters: A, A, leeg. Foute letters: Z. Nog 9 fouten over."}));
        QCOMPARE(after("1"),
                 (QStringList{kTry, "announce: Woord van 3 letters: A, A, leeg. Foute letters: Z. Nog 9 fouten over.",
                              "message: Ans, voer een Letter in!"}));
        QCOMPARE(after("A"), (QStringList{kTry, "message: Ans ,kies een andere letter, deze heb je al gebruikt!"}));
        QCOMPARE(after("P"),
                 (QStringList{kTry, "announce: Woord van 3 letters: A, A, P. Foute letters: Z. Nog 9 fouten over.",
                              "message: Ans! Je hebt gewonnen! Goedzo!", "picture: leeg.bmp",
                              "message: Ben je klaar voor het volgende woord Ans?", kFreshBoard}));
        // A loss is told with the word revealed, before its message.
        game.tryEach("BCDEFGHIJ");
        QCOMPARE(
            after("K"),
            (QStringList{kTry, "picture: try9.bmp",
                         "announce: Woord van 3 letters: A, A, P. Foute letters: B, C, D, E, F, G, H, I, J, K. De galg is af.",
                         "message: Helaas Ans Je hebt verloren!", "picture: leeg.bmp",
                         "message: Ben je klaar voor het volgende woord Ans?", kFreshBoard}));
    }

    // A skip tells the word it reveals before the next-word question, with
    // the lost count when the skip counted; then the next board, once each.
    // clang-format off
    void skipTold_data()
    {
        QTest::addColumn<QString>("tries");
        QTest::addColumn<QString>("revealed");
        QTest::newRow("before any try: not lost")
            << "" << "Woord van 3 letters: A, A, P. Foute letters: geen. Nog 10 fouten over.";
        QTest::newRow("after a wrong letter: lost")
            << "Z" << "Woord van 3 letters: A, A, P. Foute letters: Z. Nog 9 fouten over. Verloren: 1 keer.";
        QTest::newRow("after a hit: lost")
            << "A" << "Woord van 3 letters: A, A, P. Foute letters: geen. Nog 10 fouten over. Verloren: 1 keer.";
    }
    // clang-format on
    void skipTold()
    {
        QFETCH(QString, tries);
        QFETCH(QString, revealed);
        GameFixture game("AAP\n", "OLIFANT\n");
        Recorder& recorder = game.recorder();
        recorder.recordAnnouncements = true;
        game.start("Ans");
        game.tryEach(tries);
        recorder.clear();
        game.click(game.form()->Image1);
        QCOMPARE(recorder.log,
                 (QStringList{"picture: nieuwwoord2.bmp", "picture: nieuwwoord1.bmp", "announce: " + revealed,
                              "picture: leeg.bmp", "message: Ben je klaar voor het volgende woord Ans?", kFreshBoard}));
    }

    // How the board is spoken: the word's length, an open slot as "leeg", a
    // blank as its Dutch word, a word without letters, and the last wrong
    // letter the player may make (the last one made is in boardToldInOrder).
    // clang-format off
    void spokenBoard_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QString>("tries");
        QTest::addColumn<QString>("told");
        QTest::newRow("a blank found") << QByteArray("A B\n") << "A "
            << "Woord van 3 letters: A, spatie, leeg. Foute letters: geen. Nog 10 fouten over.";
        QTest::newRow("no letters") << QByteArray("\n") << ""
            << "Woord: geen letters. Foute letters: geen. Nog 10 fouten over.";
        QTest::newRow("one letter") << QByteArray("A\n") << "Z"
            << "Woord van 1 letter: leeg. Foute letters: Z. Nog 9 fouten over.";
        QTest::newRow("a long word") << QByteArray("OLIFANT\n") << "O"
            << "Woord van 7 letters: O, leeg, leeg, leeg, leeg, leeg, leeg. Foute letters: geen. Nog 10 fouten over.";
        QTest::newRow("a blank not tried yet") << QByteArray("A B\n") << "A"
            << "Woord van 3 letters: A, leeg, leeg. Foute letters: geen. Nog 10 fouten over.";
        QTest::newRow("one wrong letter left") << QByteArray("AAP\n") << "BCDEFGHIJ"
            << "Woord van 3 letters: leeg, leeg, leeg. Foute letters: B, C, D, E, F, G, H, I, J. Nog 1 fout over.";
    }
    // clang-format on
    void spokenBoard()
    {
        QFETCH(QByteArray, word);
        QFETCH(QString, tries);
        QFETCH(QString, told);
        GameFixture game(word, "OLIFANT\n");
        game.recorder().recordAnnouncements = true;
        game.start("Ans");
        game.tryEach(tries);
        QCOMPARE(game.recorder().announcements().last(), told);
        QCOMPARE(toolkit::AnsiToUnicode(BoardSentence()), told);
    }

    // Nothing is told while the start panel covers the field.
    void nothingToldUnderThePanel()
    {
        GameFixture game("AAP\n", "");
        Recorder& recorder = game.recorder();
        recorder.recordAnnouncements = true;
        game.start("Ans", 2);
        QCOMPARE(recorder.messages(), QStringList{"Er staat geen speelbaar woord in moeilijkewoordjes.txt."});
        QCOMPARE(recorder.announcements(), QStringList());
        game.start("Ans", 1);
        QCOMPARE(recorder.announcements(), QStringList{kFreshBoard.mid(10)});
        game.tryCharacter("Z");
        QAccessibleInterface* announcer = accessible(toolkit::TAnnouncer::Find(game.form()));
        QVERIFY(!announcer->state().invisible);
        recorder.clear();
        game.click(game.form()->Image5);
        QVERIFY(toolkit::IsControlVisible(game.form()->Panel1));
        QCOMPARE(recorder.announcements(), QStringList());
        // The finished game is no longer offered under the panel; the next
        // start brings a board back.
        QCOMPARE(announcer->text(QAccessible::Name), QString());
        QVERIFY(announcer->state().invisible);
        game.start("Bo", 1);
        QCOMPARE(announcer->text(QAccessible::Name), kFreshBoard.mid(10));
        QVERIFY(!announcer->state().invisible);
    }
};

QTEST_MAIN(TestSpoken)
#include "test_spoken.moc"
