// Missing and bad data never crash the game or lose its state: every failing
// picture stops its action at the failing step, with all picture and sound
// files gone the window still works, and hostile word lists and names are
// shown literally.

#include "GameFixture.h"

#include <QTest>

namespace {

QString openError(GameFixture& game, const QString& file)
{
    return "Cannot open file \"" + game.path(file) + "\". No such file or directory.";
}

} // namespace

class TestMissingData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The empty stage failing at a skip or at play again: the steps before it stay done.
    // clang-format off
    void emptyStageFails_data()
    {
        QTest::addColumn<bool>("playAgain");
        QTest::newRow("skip") << false;
        QTest::newRow("play again") << true;
    }
    // clang-format on
    void emptyStageFails()
    {
        QFETCH(bool, playAgain);
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        game.start("Ans");
        game.tryCharacter("K");
        GameFixture::removeFile("leeg.bmp");
        game.recorder().clear();
        game.click(playAgain ? form->Image5 : form->Image1);
        QCOMPARE(game.recorder().errors(), QStringList{openError(game, "leeg.bmp")});
        QVERIFY(!game.recorder().messages().contains("Ben je klaar voor het volgende woord Ans?"));
        if (playAgain) {
            // Everything up to the empty stage is reset; the word choice did not run.
            QCOMPARE(GamesLost, 0);
            QVERIFY(toolkit::IsControlVisible(form->Panel1));
            QCOMPARE(game.wrongLetters(), QString());
            QCOMPARE(GameFixture::pictureShown(form->Image7), QStringLiteral("try0.bmp"));
        } else {
            // The loss is counted and the word revealed; no next word.
            QCOMPARE(GamesLost, 1);
            QCOMPARE(game.letterSlots(), QStringLiteral("AAP"));
            QCOMPARE(game.wrongLetters(), QStringLiteral("K"));
        }
    }

    // Every picture and sound file gone: the window shows its built-in
    // artwork, each action reports the file it needs and goes no further.
    void allFilesMissing()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        for (const QString& name : GameFixture::pictureNames())
            GameFixture::removeFile(name);
        QCOMPARE(GameFixture::pictureShown(form->Image6), QStringLiteral("built-in"));
        QVERIFY(form->JvGIFAnimator2->isVisible());
        const int frame = form->JvGIFAnimator2->CurrentFrame();
        QTRY_VERIFY(form->JvGIFAnimator2->CurrentFrame() != frame);

        // The failing press cancels the capture, so its release clicks nothing.
        game.click(form->Image6);
        QCOMPARE(game.recorder().errors(), QStringList{openError(game, "buttonstart2.bmp")});
        QVERIFY(toolkit::IsControlVisible(form->Panel1));

        // Enter in the name field starts without the press picture, and stops at the released one.
        game.recorder().clear();
        form->Edit2->SetFocus();
        QTest::keyClick(form->Edit2, Qt::Key_Return);
        QCOMPARE(game.recorder().errors(), QStringList{openError(game, "buttonstart1.bmp")});
        QCOMPARE(Level, 0);
        QVERIFY(game.recorder().sounds().isEmpty());
        QVERIFY(form->isVisible());
    }

    // A working folder whose name is no valid UTF-8 (a Latin-1 name from an
    // older disk): pictures and word lists load from it all the same, and a
    // missing picture is reported with the folder's name as well as it shows.
    void folderNamedInLatin1()
    {
        GameFixture game("ZOEK\n", "OLIFANT\n", "zo\xeb");
        TForm1* form = game.form();
        game.start("Ans");
        QCOMPARE(game.recorder().errors(), QStringList());
        QCOMPARE(game.letterSlots(), QStringLiteral("____"));
        QCOMPARE(GameFixture::pictureShown(form->Image6), QStringLiteral("buttonstart1.bmp"));

        GameFixture::removeFile(QStringLiteral("nieuwwoord2.bmp"));
        game.click(form->Image1);
        QCOMPARE(game.recorder().errors(), QStringList{openError(game, QStringLiteral("zo\uFFFD/nieuwwoord2.bmp"))});
    }

    // Lists with bytes no word should hold: nothing crashes, words are shown
    // as the bytes they are, and a word too long for the slots is never played.
    // clang-format off
    void hostileWordLists_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("shown");
        QTest::newRow("NUL bytes") << QByteArray("A\0B\n", 4) << QString::fromLatin1("A\0B", 3);
        QTest::newRow("markup") << QByteArray("<b>X</b>\n") << "<b>X</b>";
        QTest::newRow("mnemonic") << QByteArray("&A\n") << "&A";
        QTest::newRow("bytes from 128 up") << QByteArray("\x80\xe9\xff\n") << QStringLiteral("\u20ac\u00e9\u00ff");
        QTest::newRow("10 MB line then a word") << QByteArray(10 << 20, 'Q') + "\nKAT\n" << "KAT";
        QByteArray million;
        million.reserve(9'000'000);
        for (int i = 0; i < 1'000'000; ++i)
            million += "WOORDEN\n";
        QTest::newRow("a million lines") << million << "WOORDEN";
    }
    // clang-format on
    void hostileWordLists()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, shown);
        GameFixture game(list, "OLIFANT\n");
        game.start("Ans");
        QCOMPARE(toolkit::AnsiToUnicode(CurrentWord), shown);
        // Reveal the word by skipping it: the slots hold the bytes, as plain text.
        QString revealed;
        game.recorder().onMessage = [&](const QString&) {
            revealed = game.letterSlots();
            for (int i = 1; i <= WordLength; ++i)
                QCOMPARE(WordSlots[i - 1]->textFormat(), Qt::PlainText);
        };
        game.click(game.form()->Image1);
        QCOMPARE(revealed, shown);
    }

    void nameWithMarkupIsShownLiterally()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("<i>Ans</i> & &Bo");
        QCOMPARE(game.panel(0), QStringLiteral("Speler: <i>Ans</i> & &Bo"));
        game.tryCharacter("");
        QCOMPARE(game.recorder().messages(), QStringList{"<i>Ans</i> & &Bo, voer wel een letter in!"});
    }
};

QTEST_MAIN(TestMissingData)
#include "test_missing_data.moc"
