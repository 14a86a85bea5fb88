// Many games in one process: wins, losses, skips, play again and random
// tries. Resident memory must stay flat once the first games have warmed up.

#include "GameFixture.h"
#include "ResidentMemory.h"

#include <QTest>

#include <random>

class TestSoak : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void manyGames()
    {
        const int games = qEnvironmentVariableIntValue("VORREL_SOAK_GAMES") > 0
            ? qEnvironmentVariableIntValue("VORREL_SOAK_GAMES")
            : 10000;
        GameFixture game("AAP\nKAT\nFIETS\n\nA-B C\n", "ZONNEBLOEM\nVERJAARDAG\n");
        TForm1* form = game.form();
        std::mt19937 random(42);
        const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ-7 ?");
        form->Image6Click(form);
        long warmKb = 0;
        int played = 0;
        while (played < games) {
            const int before = GamesWon + GamesLost;
            const int action = static_cast<int>(random() % 100);
            if (action < 3) {
                form->Image1Click(form); // skip
            } else if (action < 4) {
                form->Image5Click(form); // play again, then a new series
                form->RadioButton2->setChecked(random() % 2);
                form->Edit2->setText(QStringLiteral("Speler %1").arg(played));
                form->Image6Click(form);
                ++played;
            } else {
                const int wonBefore = GamesWon;
                const int lostBefore = GamesLost;
                form->Edit1->setText(alphabet.mid(static_cast<int>(random() % alphabet.size()), 1));
                form->Image2Click(form);
                // Every game that ends in a try is counted once, in every later game too.
                const QStringList messages = game.recorder().messages();
                QCOMPARE(GamesWon - wonBefore, int(messages.filter("Je hebt gewonnen").size()));
                QCOMPARE(GamesLost - lostBefore, int(messages.filter("Je hebt verloren").size()));
            }
            if (GamesWon + GamesLost != before)
                ++played;
            QVERIFY(WrongCount >= 0 && WrongCount < MaxWrongLetters);
            QVERIFY(WordLength <= MaxWordLength);
            game.recorder().clear();
            // Each action is one event of the real program: let the loop run between them.
            QCoreApplication::processEvents();
            if (played >= games / 10 && warmKb == 0) {
                warmKb = ResidentKb();
            }
        }
        QVERIFY(game.recorder().errors().isEmpty());
        QCoreApplication::processEvents();
        const long endKb = ResidentKb();
        qInfo("%d games; resident memory %ld kB after warm-up, %ld kB at the end (growth %ld kB)", games, warmKb, endKb,
              endKb - warmKb);
        if (qEnvironmentVariable("VORREL_SOAK_CHECK_MEMORY") != QLatin1String("0"))
            QVERIFY2(endKb - warmKb < 5 * 1024, "resident memory grew by 5 MB or more");
    }
};

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
