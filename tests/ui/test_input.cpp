// The picture buttons' pressed and released pictures, the order of mouse
// events, the double click on the try button, and the two fields.

#include "GameFixture.h"
#include "Signs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

using toolkit::TEdit;
using toolkit::TImage;

namespace {

QPoint centreInWindow(TImage* image)
{
    return image->mapTo(image->window(), image->rect().center());
}

} // namespace

class TestInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // clang-format off
    void buttons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("released");
        for (const Sign& sign : kSigns)
            if (!sign.onStartPanel)
                QTest::newRow(sign.label) << sign.Control() << sign.Pressed() << sign.Released();
    }
    // clang-format on

    // A right click and a release outside show the pressed picture and run nothing.
    void buttons()
    {
        QFETCH(QString, button);
        QFETCH(QString, pressed);
        QFETCH(QString, released);
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        game.recorder().clear();
        TForm1* form = game.form();
        TImage* image = game.image(button);
        QWindow* window = form->windowHandle();
        const QPoint centre = centreInWindow(image);

        game.recorder().clear();
        QTest::mouseClick(window, Qt::RightButton, {}, centre);
        QCOMPARE(game.recorder().log, QStringList{"picture: " + pressed});
        QCOMPARE(GameFixture::pictureShown(image), pressed);

        game.recorder().clear();
        QTest::mousePress(window, Qt::LeftButton, {}, centre);
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(1000, 20));
        QCOMPARE(game.recorder().log, QStringList{"picture: " + pressed});
        QCOMPARE(GameFixture::pictureShown(image), pressed);

        game.recorder().clear();
        QTest::mousePress(window, Qt::LeftButton, {}, centre);
        QCOMPARE(GameFixture::pictureShown(image), pressed);
        QTest::mouseRelease(window, Qt::LeftButton, {}, centre);
        QCOMPARE(game.recorder().log.mid(0, 2), (QStringList{"picture: " + pressed, "picture: " + released}));
    }

    // A double click makes one try, then the notice, and leaves the pressed picture.
    void doubleClickOnTryButton()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        game.recorder().clear();
        TForm1* form = game.form();
        form->Edit1->setText("A");
        QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, centreInWindow(form->Image2));
        QCOMPARE(game.recorder().log,
                 (QStringList{"picture: trybutton2.bmp", "picture: trybutton1.bmp", "message: 1 keer klikken is genoeg",
                              "picture: vorrel5.bmp", "picture: trybutton2.bmp"}));
        QCOMPARE(game.letterSlots(), QStringLiteral("AA_"));
        QCOMPARE(GameFixture::pictureShown(form->Image2), QStringLiteral("trybutton2.bmp"));
    }

    // Without the notice's picture the press handler of that press does not run.
    void doubleClickWithoutNoticePicture()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        game.recorder().clear();
        TForm1* form = game.form();
        GameFixture::removeFile("vorrel5.bmp");
        form->Edit1->setText("A");
        QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, centreInWindow(form->Image2));
        QCOMPARE(
            game.recorder().log.mid(2, 3),
            (QStringList{"message: 1 keer klikken is genoeg", "picture: vorrel5.bmp",
                         "error: Cannot open file \"" + game.path("vorrel5.bmp") + "\". No such file or directory."}));
        QCOMPARE(game.recorder().log.size(), 5);
        QCOMPARE(GameFixture::pictureShown(form->Image2), QStringLiteral("trybutton1.bmp"));
    }

    // A missing pressed picture: the press reports it and no try follows;
    // Enter in the letter field still makes tries.
    void missingPressedPicture()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        game.recorder().clear();
        TForm1* form = game.form();
        GameFixture::removeFile("trybutton2.bmp");
        form->Edit1->setText("A");
        game.recorder().clear();
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, centreInWindow(form->Image2));
        QCOMPARE(game.recorder().log,
                 (QStringList{"picture: trybutton2.bmp",
                              "error: Cannot open file \"" + game.path("trybutton2.bmp")
                                  + "\". No such file or directory."}));
        QCOMPARE(game.letterSlots(), QStringLiteral("___"));
        game.tryCharacter("A");
        QCOMPARE(game.letterSlots(), QStringLiteral("AA_"));
    }

    // clang-format off
    void typing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::newRow("small letter") << "k" << "K";
        QTest::newRow("capital") << "K" << "K";
        QTest::newRow("digit") << "7" << "7";
        QTest::newRow("punctuation") << "-" << "-";
        QTest::newRow("letter with diacritic") << QStringLiteral("\u00e9") << QStringLiteral("\u00e9");
        QTest::newRow("two characters keep the first") << "ab" << "A";
        QTest::newRow("outside the code page") << QStringLiteral("\u0416") << QStringLiteral("?");
    }
    // clang-format on
    void typing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, field);
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        game.recorder().clear();
        TEdit* edit = game.form()->Edit1;
        QTRY_VERIFY(edit->hasFocus());
        for (const QChar ch : typed)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QCOMPARE(edit->text(), field);
        QVERIFY(game.recorder().log.isEmpty());
    }

    // A character outside Windows-1252 reaches the game as "?".
    void typedCharacterOutsideCodePageTriesQuestionMark()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        game.recorder().clear();
        game.tryCharacter(QStringLiteral("\u0416"));
        QCOMPARE(UsedLetters, std::string("?"));
    }

    // The focus coming back by window activation, here after the error
    // report of a try stopped by a missing picture, selects the character
    // still in the letter field, so the next key replaces it.
    void activationSelectsTheLetterField()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        TForm1* form = game.form();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTRY_VERIFY(form->Edit1->hasFocus());
        QTest::keyClick(form->Edit1, Qt::Key_K);
        QCOMPARE(form->Edit1->text(), QStringLiteral("K"));
        QCOMPARE(form->Edit1->selectedText(), QString());
        GameFixture::removeFile("trybutton1.bmp");
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, centreInWindow(form->Image2));
        QCOMPARE(game.recorder().errors().size(), 1);

        // The report's window takes the activation and gives it back when closed.
        QWidget report;
        report.show();
        report.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&report));
        report.close();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QVERIFY(form->Edit1->hasFocus());
        QCOMPARE(form->Edit1->selectedText(), QStringLiteral("K"));
        QTest::keyClick(form->Edit1, Qt::Key_B);
        QCOMPARE(form->Edit1->text(), QStringLiteral("B"));
    }

    // A name copied from a line of text, pasted with its line end, is one
    // line in the status bar and in the score; a tab is a space.
    // clang-format off
    void pastedName_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("name");
        QTest::newRow("with a line end") << "Piet\n" << "Piet";
        QTest::newRow("with a tab") << "Piet\tJansen" << "Piet Jansen";
    }
    // clang-format on
    void pastedName()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, name);
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTRY_VERIFY(form->Edit2->hasFocus());
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(form->Edit2, QKeySequence::Paste);
        QTest::keyClick(form->Edit2, Qt::Key_Return);
        QCOMPARE(game.panel(0), "Speler: " + name);
        game.recorder().clear();
        game.click(form->Image5);
        QCOMPARE(game.recorder().messages(), QStringList{name + ". Je hebt 0 keer gewonnen, en 0 keer verloren"});
    }

    // The letter field keeps its one character and its capitals when a
    // letter is pasted with a line end.
    void letterPastedWithLineEnd()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        TEdit* edit = game.form()->Edit1;
        QTRY_VERIFY(edit->hasFocus());
        QGuiApplication::clipboard()->setText("p\n");
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(edit->text(), QStringLiteral("P"));
    }

    void enterInTheLetterFieldIsATry()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        game.start("Ans");
        game.recorder().clear();
        TEdit* edit = game.form()->Edit1;
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_A);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(game.recorder().log, QStringList{"picture: trybutton1.bmp"});
        QCOMPARE(game.letterSlots(), QStringLiteral("AA_"));
        QCOMPARE(edit->text(), QString());
    }
};

QTEST_MAIN(TestInput)
#include "test_input.moc"
