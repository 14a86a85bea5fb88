// The board as the rules change it: the word revealed in its own slots only,
// the slots cleared for the next word (wrong letters emptied where they
// stand, letter slots back to "_" and hidden), and the start panel brought
// back with its level choice and without the board told last.

#include "GameFixture.h"
#include "engine/Board.h"
#include "toolkit/Announcer.h"

#include <QTest>

using toolkit::TLabel;

class TestBoard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // clang-format off
    void revealWord_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QString>("tries");
        QTest::addColumn<QString>("letters"); // letter slots 1 to 4 after the reveal
        QTest::newRow("nothing found") << QByteArray("AAP\n") << "" << "AAP_";
        QTest::newRow("partly found") << QByteArray("AAP\n") << "P" << "AAP_";
        QTest::newRow("with a blank") << QByteArray("A B\n") << "" << "A B_";
        QTest::newRow("an empty word") << QByteArray("\n") << "" << "____";
    }
    // clang-format on
    void revealWord()
    {
        QFETCH(QByteArray, word);
        QFETCH(QString, tries);
        QFETCH(QString, letters);
        GameFixture game(word, "OLIFANT\n");
        game.start("Ans");
        game.tryEach(tries);
        RevealWord();
        QString shown;
        for (int i = 0; i < 4; ++i)
            shown += toolkit::AnsiToUnicode(WordSlots[i]->Caption());
        QCOMPARE(shown, letters);
        QVERIFY(!toolkit::IsControlVisible(WordSlots[3]));
        QCOMPARE(game.recorder().log.filter("picture: leeg.bmp"), QStringList());
    }

    void clearSlots()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        game.tryEach("AZY");
        RevealWord();
        ClearSlots();
        for (int k = 0; k < MaxWrongLetters; ++k) {
            QCOMPARE(WrongSlots[k]->Caption(), std::string());
            QCOMPARE(toolkit::IsControlVisible(WrongSlots[k]), k < 2);
        }
        for (TLabel* slot : WordSlots) {
            QCOMPARE(slot->Caption(), std::string("_"));
            QVERIFY(!toolkit::IsControlVisible(slot));
        }
        // The game's counts are the caller's business.
        QCOMPARE(WrongCount, 2);
        QCOMPARE(UsedLetters, std::string("AZY"));
    }

    void showStartPanel()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        game.start("Ans");
        game.tryCharacter("Z");
        toolkit::TAnnouncer* announcer = toolkit::TAnnouncer::Find(form);
        QVERIFY(announcer && !announcer->Text().isEmpty());
        ShowStartPanel();
        QVERIFY(toolkit::IsControlVisible(form->Panel1));
        QVERIFY(toolkit::IsControlVisible(form->RadioButton1));
        QVERIFY(toolkit::IsControlVisible(form->RadioButton2));
        QCOMPARE(announcer->Text(), QString());
        QVERIFY(form->Edit2->hasFocus() || !form->isActiveWindow());
    }
};

QTEST_MAIN(TestBoard)
#include "test_board.moc"
