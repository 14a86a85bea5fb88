// The start, the skip, play again and quit on the real offscreen window, and
// the counts over several games of one series.

#include "GameFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using toolkit::TLabel;

namespace {

const QString kEasy = QStringLiteral("AAP");
const QString kHard = QStringLiteral("OLIFANT");

QString word()
{
    return toolkit::AnsiToUnicode(CurrentWord);
}

QString summary(const QString& name, int won, int lost)
{
    return QStringLiteral("%1. Je hebt %2 keer gewonnen, en %3 keer verloren").arg(name).arg(won).arg(lost);
}

} // namespace

class TestSeries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // clang-format off
    void start_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QString>("levelText");
        QTest::addColumn<QString>("expectedWord");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("easy with sound") << 1 << true << "Niveau: Makkelijk" << kEasy
                                         << QStringList{"picture: buttonstart2.bmp", "picture: buttonstart1.bmp", "sound: yaho.wav"};
        QTest::newRow("hard without sound") << 2 << false << "Niveau: Moeilijk" << kHard
                                            << QStringList{"picture: buttonstart2.bmp", "picture: buttonstart1.bmp"};
    }
    // clang-format on
    void start()
    {
        QFETCH(int, level);
        QFETCH(bool, sound);
        QFETCH(QString, levelText);
        QFETCH(QString, expectedWord);
        QFETCH(QStringList, log);
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        // The greeting sounds while the start panel is still up.
        QStringList atSound;
        game.recorder().onSound = [&](const QString& name) {
            atSound << name << (toolkit::IsControlVisible(form->Panel1) ? "panel shown" : "panel hidden");
        };
        game.start("Ans", level, sound);
        QCOMPARE(game.recorder().log, log);
        QCOMPARE(atSound, (sound ? QStringList{"yaho.wav", "panel shown"} : QStringList{}));
        QCOMPARE(word(), expectedWord);
        QCOMPARE(Level, level);
        QCOMPARE(SoundOn, sound);
        QCOMPARE(game.panel(0), QStringLiteral("Speler: Ans"));
        QCOMPARE(game.panel(3), levelText);
        QVERIFY(!toolkit::IsControlVisible(form->Panel1));
        QVERIFY(!toolkit::IsControlVisible(form->RadioButton1));
        QVERIFY(!toolkit::IsControlVisible(form->RadioButton2));
        QCOMPARE(game.letterSlots(), QString(expectedWord.size(), '_'));
        QCOMPARE(GamesWon + GamesLost, 0);
        // The letter field takes the focus once the panel is gone.
        QTRY_VERIFY(form->Edit1->hasFocus());
    }

    void startWithEmptyNameByEnter()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.form()->Edit2->setFocus();
        QTest::keyClick(game.form()->Edit2, Qt::Key_Return);
        QCOMPARE(game.recorder().log, (QStringList{"picture: buttonstart1.bmp", "sound: yaho.wav"}));
        QCOMPARE(game.panel(0), QStringLiteral("Speler: "));
        QVERIFY(PlayerName.empty());
    }

    // Before any evaluated try since program start a skip costs nothing, in
    // every series; after one, every skip is a loss.
    void skipCountsOnlyAfterAnEvaluatedTry()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        game.tryCharacter(""); // refused tries do not count
        game.recorder().clear();
        game.click(game.form()->Image1);
        QCOMPARE(game.recorder().log,
                 (QStringList{"picture: nieuwwoord2.bmp", "picture: nieuwwoord1.bmp", "picture: leeg.bmp",
                              "message: Ben je klaar voor het volgende woord Ans?"}));
        QCOMPARE(GamesLost, 0);
        game.click(game.form()->Image5); // a later series
        game.start("Ans");
        game.click(game.form()->Image1);
        QCOMPARE(GamesLost, 0);
        QCOMPARE(game.panel(2), QStringLiteral("Verloren: 0 keer."));

        game.tryCharacter("A");
        game.click(game.form()->Image1);
        QCOMPARE(GamesLost, 1);
        // Also before the first try of the next game.
        game.click(game.form()->Image1);
        QCOMPARE(GamesLost, 2);
        QCOMPARE(game.panel(2), QStringLiteral("Verloren: 2 keer."));
    }

    void skipRevealsBeforeTheAnnouncement()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        game.tryCharacter("K");
        QString slotsAtMessage;
        QString stageAtMessage;
        game.recorder().onMessage = [&](const QString&) {
            slotsAtMessage = game.letterSlots();
            stageAtMessage = GameFixture::pictureShown(game.form()->Image7);
        };
        game.click(game.form()->Image1);
        QCOMPARE(slotsAtMessage, QStringLiteral("AAP"));
        QCOMPARE(stageAtMessage, QStringLiteral("leeg.bmp"));
        QCOMPARE(game.letterSlots(), QStringLiteral("___"));
        QCOMPARE(game.wrongLetters(), QString());
    }

    // A game held at ten wrong letters by a failed picture is lost once at a skip.
    void skipCompletesPendingLossOnce()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        GameFixture::removeFile("try9.bmp");
        game.tryEach("BCDEFGHIJK");
        QCOMPARE(GamesLost, 0);
        game.click(game.form()->Image1);
        QCOMPARE(GamesLost, 1);
        QCOMPARE(WrongCount, 0);
    }

    // The counts over several games of one series: every loss counts once,
    // also right after another, and a skip never counts a lost game again.
    // Steps: "lose" (ten wrong letters), "win", "skip", "-file" / "+file"
    // (remove or write back a picture file), or a single character to try.
    // clang-format off
    void countsAcrossGames_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("won");
        QTest::addColumn<int>("lost");
        QTest::newRow("two losses in a row") << QStringList{"lose", "lose"} << 0 << 2;
        QTest::newRow("win, loss, loss, win") << QStringList{"win", "lose", "lose", "win"} << 2 << 2;
        QTest::newRow("loss after a skip") << QStringList{"A", "skip", "lose"} << 0 << 2;
        QTest::newRow("skip after a loss whose empty stage failed")
            << QStringList{"-leeg.bmp", "lose", "+leeg.bmp", "skip"} << 0 << 1;
        QTest::newRow("loss after a loss whose empty stage failed")
            << QStringList{"-leeg.bmp", "lose", "+leeg.bmp", "A", "lose"} << 0 << 2;
        // A skip that counts a loss held at ten wrong letters, whose empty
        // stage then fails: the game stays, and neither a second skip nor
        // the try that ends it counts it again.
        QTest::newRow("skip twice a held loss whose empty stage failed")
            << QStringList{"-try9.bmp", "lose", "-leeg.bmp", "skip", "skip"} << 0 << 1;
        QTest::newRow("skip a held loss whose empty stage failed, then try")
            << QStringList{"-try9.bmp", "lose", "-leeg.bmp", "skip", "+leeg.bmp", "A"} << 0 << 1;
    }
    // clang-format on
    void countsAcrossGames()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, won);
        QFETCH(int, lost);
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        for (const QString& step : steps) {
            if (step == "lose")
                game.tryEach("BCDEFGHIJK");
            else if (step == "win")
                game.tryEach("AP");
            else if (step == "skip")
                game.click(game.form()->Image1);
            else if (step.startsWith('-'))
                GameFixture::removeFile(step.mid(1));
            else if (step.startsWith('+'))
                GameFixture::writePicture(step.mid(1));
            else
                game.tryCharacter(step);
        }
        QCOMPARE(GamesWon, won);
        QCOMPARE(GamesLost, lost);
        QCOMPARE(game.panel(1), QStringLiteral("Gewonnen: %1 keer.").arg(won));
        QCOMPARE(game.panel(2), QStringLiteral("Verloren: %1 keer.").arg(lost));
    }

    void playAgain()
    {
        GameFixture game("AAP\nKAT\n", "ZONNEBLOEMPITTEN\n");
        game.start("Ans", 2, true);
        game.tryCharacter("K");
        game.tryCharacter("Z");
        game.click(game.form()->Image1);
        QCOMPARE(GamesLost, 1);
        const std::int32_t distinct = DistinctCount;
        game.recorder().clear();
        TForm1* form = game.form();
        game.click(form->Image5);
        QCOMPARE(game.recorder().log,
                 (QStringList{"picture: play2.bmp", "picture: play1.bmp", "message: " + summary("Ans", 0, 1),
                              "picture: leeg.bmp"}));
        QCOMPARE(game.panel(0), QStringLiteral("Speler: "));
        QCOMPARE(game.panel(1), QStringLiteral("Gewonnen: 0 keer."));
        QCOMPARE(game.panel(2), QStringLiteral("Verloren: 0 keer."));
        QCOMPARE(game.panel(3), QStringLiteral("Niveau: "));
        QVERIFY(PlayerName.empty());
        QCOMPARE(form->Edit1->text(), QString());
        QCOMPARE(form->Edit2->text(), QString());
        QVERIFY(toolkit::IsControlVisible(form->Panel1));
        QVERIFY(toolkit::IsControlVisible(form->RadioButton1));
        QVERIFY(toolkit::IsControlVisible(form->RadioButton2));
        QVERIFY(form->RadioButton2->isChecked());
        QVERIFY(form->CheckBox1->isChecked());
        QCOMPARE(WrongCount, 0);
        QVERIFY(UsedLetters.empty());
        QCOMPARE(game.wrongLetters(), QString());
        QCOMPARE(Level, 2);
        QVERIFY(SoundOn);
        QCOMPARE(DistinctCount, distinct);
        // The hidden word of the ended series is picked under the panel.
        QCOMPARE(word(), QStringLiteral("ZONNEBLOEMPITTEN"));
        QTRY_VERIFY(form->Edit2->hasFocus());

        // A second series starts at 0 and shows only its own word's slots.
        game.recorder().clear();
        game.start("Bo", 1, false);
        QCOMPARE(game.letterSlots().size(), 3);
        int visible = 0;
        for (TLabel* slot : WordSlots)
            visible += toolkit::IsControlVisible(slot);
        QCOMPARE(visible, 3);
        QCOMPARE(GamesWon + GamesLost, 0);
    }

    // Play again in the middle of a game: the next series' first game starts
    // with no used letters, no wrong letters and no stage of the last one.
    // clang-format off
    void newSeriesStartsClean_data()
    {
        QTest::addColumn<QString>("lastTries");
        QTest::newRow("a hit and a wrong letter") << "AZ";
        QTest::newRow("nine wrong letters") << "BCDEFGHIJ";
    }
    // clang-format on
    void newSeriesStartsClean()
    {
        QFETCH(QString, lastTries);
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        game.start("Ans");
        game.tryEach(lastTries);
        game.click(form->Image5);
        game.start("Bo");
        QCOMPARE(game.letterSlots(), QStringLiteral("___"));
        QCOMPARE(game.wrongLetters(), QString());
        QCOMPARE(GameFixture::pictureShown(form->Image7), QStringLiteral("leeg.bmp"));
        game.recorder().clear();
        // Letters of the last series are evaluated afresh: no refusal, and a
        // wrong letter is the first one, not the tenth.
        game.tryEach("AK");
        QCOMPARE(game.recorder().messages(), QStringList());
        QCOMPARE(game.letterSlots(), QStringLiteral("AA_"));
        QCOMPARE(game.wrongLetters(), QStringLiteral("K"));
        QCOMPARE(WrongCount, 1);
        QCOMPARE(GamesLost, 0);
    }

    void summaryWithEmptyName()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("");
        game.tryCharacter("A");
        game.tryCharacter("P");
        game.recorder().clear();
        game.click(game.form()->Image5);
        QCOMPARE(game.recorder().messages(), QStringList{summary("", 1, 0)});
    }

    // clang-format off
    void failingReleasedPictureUndoesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::newRow("play again") << "Image5" << "play1.bmp";
        QTest::newRow("skip") << "Image1" << "nieuwwoord1.bmp";
        QTest::newRow("quit") << "Image4" << "buttonquit1.bmp";
    }
    // clang-format on
    void failingReleasedPictureUndoesNothing()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        game.tryCharacter("A");
        GameFixture::removeFile(file);
        game.recorder().clear();
        TForm1* form = game.form();
        game.click(game.image(button));
        QString pressed = file;
        pressed.replace("1.bmp", "2.bmp");
        QCOMPARE(game.recorder().log,
                 (QStringList{"picture: " + pressed, "picture: " + file,
                              "error: Cannot open file \"" + game.path(file) + "\". No such file or directory."}));
        QCOMPARE(game.letterSlots(), QStringLiteral("AA_"));
        QCOMPARE(game.panel(0), QStringLiteral("Speler: Ans"));
        QCOMPARE(GamesLost, 0);
        QVERIFY(!toolkit::IsControlVisible(form->Panel1));
    }

    // Quit shows the summary, plays the farewell, and the program ends with 0.
    void quitEndsTheProgram()
    {
        if (qEnvironmentVariableIsSet("VORREL_QUIT_CHILD")) {
            GameFixture game("AAP\n", "OLIFANT\n");
            game.start("Ans", 1, true);
            game.recorder().clear();
            game.click(game.form()->Image4);
            const QStringList log = game.recorder().log;
            if (log
                != QStringList{"picture: buttonquit2.bmp", "picture: buttonquit1.bmp",
                               "message: " + summary("Ans", 0, 0), "sound: bye.wav"})
                ::_exit(3);
            QApplication::exec(); // returns once the quit request is handled
            ::_exit(0);
        }
        // The child ends without unwinding: its fixture's files go with this folder.
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VORREL_QUIT_CHILD", "1");
        env.insert("TMPDIR", scratch.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"quitEndsTheProgram"});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

QTEST_MAIN(TestSeries)
#include "test_series.moc"
