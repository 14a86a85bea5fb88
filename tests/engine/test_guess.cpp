// A try on the real offscreen window: what it reveals, counts and says, and
// the exact order of its messages, sounds and picture loads.

#include "GameFixture.h"
#include "engine/Guess.h"

#include <QTest>

namespace {

// The question that follows a finished word. It is a list, so that a row can append it to the log
// it expects.
QStringList announce(const QString& name)
{
    return {"message: Ben je klaar voor het volgende woord " + name + "?"};
}

// Plays the tries in order and returns the log of the last one only.
QStringList lastTry(GameFixture& game, const QStringList& tries)
{
    // The log is emptied just before the last try, which leaves out what the start and the earlier
    // tries wrote. `tries` must not be empty, or the log since the start would come back.
    for (int i = 0; i < tries.size(); ++i) {
        if (i + 1 == tries.size())
            game.recorder().clear();
        game.tryCharacter(tries[i]);
    }
    return game.recorder().log;
}

// A try begins by loading this picture, before the character is looked at, so even a rejected try
// has it first in its log.
const QString kTry = QStringLiteral("picture: trybutton1.bmp");

} // namespace

// Most tests start a game on a list with one known word, type characters and compare the
// recorder's log, the slots and the counts. The recorder's hooks look at the game in the middle of
// a try, and the later tests remove or spoil picture files to see where a try stops.
class TestGuess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Calls the helpers without a window, so the globals they work on are set by hand.
    void routines()
    {
        QVERIFY(IsLetterAZ('A') && IsLetterAZ('Z'));
        // '@' and '[' are the ASCII neighbours of A and Z, which catches a range that is one too
        // wide. '\xc9' is negative where char is signed.
        QVERIFY(!IsLetterAZ('a') && !IsLetterAZ('@') && !IsLetterAZ('[') && !IsLetterAZ('\xc9'));
        UsedLetters.assign(1, 'K');
        // True means the character was used before. A new one gives false and is recorded by the
        // same call, digits included, while the repeated K is not added again: hence "K7".
        QVERIFY(CheckAndRecordLetter("K"));
        QVERIFY(!CheckAndRecordLetter("7"));
        QCOMPARE(UsedLetters, std::string("K7"));
        // WordLength must match the text before each count. "A A-A" holds A, the blank and the
        // hyphen, so 3; "AaA" gives 2 because case counts.
        WordLength = 5;
        QCOMPARE(CountDistinctLetters("A A-A"), 3);
        WordLength = 3;
        QCOMPARE(CountDistinctLetters("AaA"), 2);
    }

    // clang-format off
    void tries_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QStringList>("tries");
        // The log, slots and wrong letters are those after the last try only. When that try ends
        // the word, they already belong to the next one.
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("slotsAfter");
        QTest::addColumn<QString>("wrongAfter");

        // One A opens both of its slots, and a hit loads no stage picture.
        QTest::newRow("hit reveals every slot") << QByteArray("AAP") << "Ans" << false << QStringList{"A"}
                                                << QStringList{kTry} << "AA_" << "";
        // The first list holds a single word, so the next word is AAP again, and "___" shows its
        // fresh slots.
        QTest::newRow("win") << QByteArray("AAP") << "Ans" << false << QStringList{"A", "P"}
                             << QStringList{kTry, "message: Ans! Je hebt gewonnen! Goedzo!", "picture: leeg.bmp"} + announce("Ans")
                             << "___" << "";
        // On a win the sound follows the message; on a loss, further down, it comes before it.
        QTest::newRow("win with sound") << QByteArray("AAP") << "Ans" << true << QStringList{"A", "P"}
                                        << QStringList{kTry, "message: Ans! Je hebt gewonnen! Goedzo!", "sound: Applause.wav",
                                                       "picture: leeg.bmp"} + announce("Ans")
                                        << "___" << "";
        QTest::newRow("wrong capital") << QByteArray("AAP") << "Ans" << false << QStringList{"K"}
                                       << QStringList{kTry, "picture: try0.bmp"} << "___" << "K";
        // The repeated K loads no further stage picture and takes no second wrong slot.
        QTest::newRow("same letter again") << QByteArray("AAP") << "Ans" << false << QStringList{"K", "K"}
                                           << QStringList{kTry, "message: Ans ,kies een andere letter, deze heb je al gebruikt!"}
                                           << "___" << "K";
        QTest::newRow("hit letter again") << QByteArray("AAP") << "Ans" << false << QStringList{"A", "A"}
                                          << QStringList{kTry, "message: Ans ,kies een andere letter, deze heb je al gebruikt!"}
                                          << "AA_" << "";
        QTest::newRow("non-letter not in word") << QByteArray("AAP") << "Ans" << false << QStringList{"7"}
                                                << QStringList{kTry, "message: Ans, voer een Letter in!"} << "___" << "";
        // The first 7 is refused as a non-letter but still recorded, so the second gets the
        // "already used" message instead.
        QTest::newRow("non-letter is recorded") << QByteArray("AAP") << "Ans" << false << QStringList{"7", "7"}
                                                << QStringList{kTry, "message: Ans ,kies een andere letter, deze heb je al gebruikt!"}
                                                << "___" << "";
        // A character that stands in the word is a hit even when it is no letter, so neither the
        // blank nor the hyphen below is refused.
        QTest::newRow("blank in word") << QByteArray("A B") << "Ans" << false << QStringList{" "}
                                       << QStringList{kTry} << "_ _" << "";
        QTest::newRow("hyphen in word") << QByteArray("A-B") << "Ans" << false << QStringList{"-"}
                                        << QStringList{kTry} << "_-_" << "";
        QTest::newRow("letter with diacritic is no wrong letter")
            << QByteArray("AAP") << "Ans" << false << QStringList{QStringLiteral("\u00c9")}
            << QStringList{kTry, "message: Ans, voer een Letter in!"} << "___" << "";
        QTest::newRow("empty field") << QByteArray("AAP") << "Ans" << false << QStringList{""}
                                     << QStringList{kTry, "message: Ans, voer wel een letter in!"} << "___" << "";
        // An empty word has no letters left to find, so whatever is typed wins. The next word is
        // empty too, which leaves no slots to show.
        QTest::newRow("empty word wins at once") << QByteArray("") << "Ans" << false << QStringList{"K"}
                                                 << QStringList{kTry, "message: Ans! Je hebt gewonnen! Goedzo!", "picture: leeg.bmp"} + announce("Ans")
                                                 << "" << "";
        // The typed k is counted as K, but the word keeps its lower case, so the two never match.
        QTest::newRow("lower-case word letter never matches") << QByteArray("kat") << "Ans" << false << QStringList{"k"}
                                                              << QStringList{kTry, "picture: try0.bmp"} << "___" << "K";
        // Nine different letters that are not in AAP, one short of a loss.
        const QStringList nineWrong{"B", "C", "D", "E", "F", "G", "H", "I", "J"};
        // The tenth wrong letter still loads its own picture, try9.bmp, before the loss is
        // announced. The wrong letters are gone afterwards because the next word has begun.
        QTest::newRow("tenth wrong letter loses")
            << QByteArray("AAP") << "Ans" << false << nineWrong + QStringList{"K"}
            << QStringList{kTry, "picture: try9.bmp", "message: Helaas Ans Je hebt verloren!", "picture: leeg.bmp"} + announce("Ans")
            << "___" << "";
        QTest::newRow("loss with sound")
            << QByteArray("AAP") << "Ans" << true << nineWrong + QStringList{"K"}
            << QStringList{kTry, "picture: try9.bmp", "sound: oh_no.wav", "message: Helaas Ans Je hebt verloren!", "picture: leeg.bmp"} + announce("Ans")
            << "___" << "";
    }
    // clang-format on

    void tries()
    {
        QFETCH(QByteArray, word);
        QFETCH(QString, name);
        QFETCH(bool, sound);
        QFETCH(QStringList, tries);
        QFETCH(QStringList, log);
        QFETCH(QString, slotsAfter);
        QFETCH(QString, wrongAfter);
        GameFixture game(word + "\n", "OLIFANT\n");
        game.start(name, 1, sound);
        QCOMPARE(lastTry(game, tries), log);
        QCOMPARE(game.letterSlots(), slotsAfter);
        QCOMPARE(game.wrongLetters(), wrongAfter);
        // In every row the field ends up empty, also when the character was refused.
        QCOMPARE(game.form()->Edit1->text(), QString());
    }

    // Stage pictures follow the wrong letters: try0.bmp for the first, try8.bmp for the ninth.
    void stagePictures()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        const QString letters = "BCDEFGHIJ";
        // Stops at nine letters, since a tenth would lose the game and reset the count.
        for (int n = 0; n < letters.size(); ++n) {
            game.tryCharacter(letters.mid(n, 1));
            QCOMPARE(WrongCount, n + 1);
            QCOMPARE(GameFixture::pictureShown(game.form()->Image7), QStringLiteral("try%1.bmp").arg(n));
        }
        QCOMPARE(game.wrongLetters(), letters);
    }

    // At the loss the word is revealed, counted and scored before the message;
    // the sound plays once the loss is counted but before it shows.
    void lossOrder()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans", 1, true);
        game.tryEach("BCDEFGHIJ");
        // Both hooks add to this one list, so it also records that the sound came before the
        // message.
        QStringList seen;
        game.recorder().onSound = [&](const QString& name) {
            seen << name << game.letterSlots() << QString::number(GamesLost) << game.panel(2);
        };
        game.recorder().onMessage = [&](const QString& text) {
            // The question about the next word is a message too, so only the one about the loss is
            // looked at.
            if (text.startsWith("Helaas"))
                seen << game.letterSlots() << game.panel(2) << game.wrongLetters();
        };
        game.tryCharacter("K");
        // At the sound the word is revealed and GamesLost is 1, but the panel still says 0. At the
        // message the panel says 1 and all ten wrong letters are still shown.
        QCOMPARE(seen,
                 (QStringList{"oh_no.wav", "AAP", "1", "Verloren: 0 keer.", "AAP", "Verloren: 1 keer.", "BCDEFGHIJK"}));
        QCOMPARE(GamesLost, 1);
        // By the end of the try the next word has been set up, so the count and the wrong slots
        // are back to nothing.
        QCOMPARE(WrongCount, 0);
        QCOMPARE(game.wrongLetters(), QString());
    }

    // The win is scored only after its message and sound.
    void winOrder()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans", 1, true);
        game.tryCharacter("A");
        QString panelAtMessage;
        game.recorder().onMessage = [&](const QString& text) {
            if (text.contains("gewonnen"))
                panelAtMessage = game.panel(1);
        };
        // Taken at the sound: the word is complete, but neither GamesWon nor the panel has
        // changed, and the empty stage has not been loaded yet.
        QStringList atSound;
        game.recorder().onSound = [&](const QString& name) {
            atSound << name << game.letterSlots() << QString::number(GamesWon) << game.panel(1)
                    << GameFixture::pictureShown(game.form()->Image7);
        };
        game.tryCharacter("P");
        QCOMPARE(panelAtMessage, QStringLiteral("Gewonnen: 0 keer."));
        QCOMPARE(atSound, (QStringList{"Applause.wav", "AAP", "0", "Gewonnen: 0 keer.", "built-in"}));
        QCOMPARE(game.panel(1), QStringLiteral("Gewonnen: 1 keer."));
        QCOMPARE(GamesWon, 1);
    }

    // The field shows "?" until the first try, which then counts as a non-letter.
    void initialQuestionMark()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        QCOMPARE(game.form()->Edit1->text(), QStringLiteral("?"));
        // Return is pressed without typing anything, so the "?" in the field is itself the try.
        QTest::keyClick(game.form()->Edit1, Qt::Key_Return);
        QCOMPARE(game.recorder().messages(), QStringList{"Ans, voer een Letter in!"});
        // The "?" is recorded like any other non-letter.
        QCOMPARE(UsedLetters, std::string("?"));
    }

    // With no name, the punctuation and blanks around it stay as they are, so some messages start
    // with a comma or a blank, and the one for the loss has two blanks in a row.
    void emptyNameInEveryMessage()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("");
        for (const char* ch : {"", "7", "7", "A", "P"})
            game.tryCharacter(ch);
        // The win before this began a new word, so these ten wrong letters count from zero and end
        // in a loss.
        game.tryEach("BCDEFGHIJK");
        QCOMPARE(game.recorder().messages(),
                 (QStringList{", voer wel een letter in!", ", voer een Letter in!",
                              " ,kies een andere letter, deze heb je al gebruikt!", "! Je hebt gewonnen! Goedzo!",
                              "Ben je klaar voor het volgende woord ?", "Helaas  Je hebt verloren!",
                              "Ben je klaar voor het volgende woord ?"}));
    }

    // A missing stage picture ends the try after the wrong letter is counted and shown.
    void failingStagePicture()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        // B to E load try0.bmp to try3.bmp, so the fifth wrong letter, F, is the first to need the
        // removed file.
        GameFixture::removeFile("try4.bmp");
        game.tryEach("BCDE");
        game.recorder().clear();
        game.tryCharacter("F");
        QCOMPARE(
            game.recorder().log,
            (QStringList{kTry, "picture: try4.bmp",
                         "error: Cannot open file \"" + game.path("try4.bmp") + "\". No such file or directory."}));
        QCOMPARE(game.wrongLetters(), QStringLiteral("BCDEF"));
        // The failed load leaves the previous picture on the stage.
        QCOMPARE(GameFixture::pictureShown(game.form()->Image7), QStringLiteral("try3.bmp"));
        QCOMPARE(game.form()->Edit1->text(), QString());
    }

    // A missing released picture stops the whole try; the character stays.
    void failingReleasedPicture()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        GameFixture::removeFile("trybutton1.bmp");
        game.tryCharacter("A");
        QCOMPARE(game.recorder().errors().size(), 1);
        QCOMPARE(game.form()->Edit1->text(), QStringLiteral("A"));
        // The released picture is loaded before the character is read, so the failure comes before
        // anything is recorded or revealed.
        QVERIFY(UsedLetters.empty());
        QCOMPARE(game.letterSlots(), QStringLiteral("___"));
    }

    // A stage picture that fails at the tenth wrong letter holds the game at
    // ten; the next try completes the loss, with no eleventh slot.
    void lossCutShortByTenthPicture()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        GameFixture::removeFile("try9.bmp");
        game.tryEach("BCDEFGHIJK");
        // K was counted before its picture failed, and the error ended the try before the loss
        // could be handled.
        QCOMPARE(WrongCount, 10);
        QCOMPARE(GamesLost, 0);
        game.recorder().clear();
        // L finds the count already at ten, so it goes straight to the loss: the log has no
        // further stage picture for it.
        game.tryCharacter("L");
        QCOMPARE(game.recorder().log,
                 (QStringList{kTry, "message: Helaas Ans Je hebt verloren!", "picture: leeg.bmp"} + announce("Ans")));
        QCOMPARE(GamesLost, 1);
        QCOMPARE(game.panel(2), QStringLiteral("Verloren: 1 keer."));
        QCOMPARE(WrongCount, 0);
    }

    // The empty stage failing after a loss: the loss counts once, and the
    // next try brings the next word.
    void emptyStageFailsAfterLoss()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        GameFixture::removeFile("leeg.bmp");
        game.tryEach("BCDEFGHIJK");
        // The loss is counted before the empty stage is loaded, so the failing file can't undo it.
        QCOMPARE(GamesLost, 1);
        QCOMPARE(game.recorder().errors().size(), 1);
        QVERIFY(game.recorder().messages().last().startsWith("Helaas"));
        // With the file back, the next try can finish what was cut short. GamesLost stays at 1,
        // which shows that the loss is not handled again.
        GameFixture::writePicture("leeg.bmp");
        game.tryCharacter("A");
        QCOMPARE(GamesLost, 1);
        QCOMPARE(WrongCount, 0);
        QCOMPARE(game.recorder().messages().last(), QStringLiteral("Ben je klaar voor het volgende woord Ans?"));
    }

    // A text file saved as the empty stage: the win is not counted and no next word comes.
    void invalidEmptyStageAfterWin()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans", 1, true);
        // The file exists and opens, so the error is about its contents and not about a missing
        // file.
        GameFixture::writeFile("leeg.bmp", "Dit is geen plaatje.\n");
        game.tryCharacter("A");
        game.recorder().clear();
        game.tryCharacter("P");
        // The log ends at the error: the question about the next word never comes.
        QCOMPARE(game.recorder().log,
                 (QStringList{kTry, "message: Ans! Je hebt gewonnen! Goedzo!", "sound: Applause.wav",
                              "picture: leeg.bmp", "error: Bitmap image is not valid."}));
        // Unlike a loss, a win is counted only after the empty stage has loaded, so here it stays
        // at 0.
        QCOMPARE(GamesWon, 0);
        QCOMPARE(game.panel(1), QStringLiteral("Gewonnen: 0 keer."));
    }
};

// The tests use real widgets, so they need a full application object with a GUI.
QTEST_MAIN(TestGuess)
#include "test_guess.moc"
