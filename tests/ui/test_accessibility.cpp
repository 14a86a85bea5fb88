// Assistive technology can play the game: picture buttons are buttons with a
// Dutch name and a press action, and the slots and status texts are readable.

#include "GameFixture.h"

#include <QAccessible>
#include <QTest>

namespace {

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Every name in the accessibility tree below an interface, depth first.
void collectNames(QAccessibleInterface* node, QStringList& names)
{
    if (!node || node->state().invisible)
        return;
    const QString name = node->text(QAccessible::Name);
    if (!name.isEmpty())
        names << name;
    for (int i = 0; i < node->childCount(); ++i)
        collectNames(node->child(i), names);
}

QStringList visibleNames(QWidget* window)
{
    QStringList names;
    collectNames(accessible(window), names);
    return names;
}

void press(TImage* button)
{
    QAccessibleInterface* face = accessible(button);
    QVERIFY(face->actionInterface());
    QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void pictureButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("try") << "Image2" << "Probeer deze letter";
        QTest::newRow("new word") << "Image1" << "Nieuw woord";
        QTest::newRow("play again") << "Image5" << "Speel opnieuw";
        QTest::newRow("quit") << "Image4" << "Stoppen";
        QTest::newRow("start") << "Image6" << "Start";
    }
    void pictureButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        TImage* image = button == "Image2"   ? form->Image2
                        : button == "Image1" ? form->Image1
                        : button == "Image5" ? form->Image5
                        : button == "Image4" ? form->Image4
                                             : form->Image6;
        QAccessibleInterface* face = accessible(image);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), name);
        QVERIFY(face->actionInterface());
        // A heading is a picture, not a button.
        QCOMPARE(accessible(form->Image3)->role(), QAccessible::Graphic);
        QVERIFY(!accessible(form->Image3)->actionInterface()
                || accessible(form->Image3)->actionInterface()->actionNames().isEmpty());
    }

    // Start, guess and win with typed keys and press actions only.
    void winAGame()
    {
        GameFixture game("AAP\n", "OLIFANT\n");
        TForm1* form = game.form();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QTest::keyClicks(QApplication::focusWidget(), "Ans");
        press(form->Image6);
        QVERIFY(visibleNames(form).contains("Speler: Ans"));
        QTRY_VERIFY(form->Edit1->hasFocus());
        QTest::keyClick(form->Edit1, Qt::Key_A);
        press(form->Image2);
        const QStringList afterA = visibleNames(form);
        QCOMPARE(afterA.count("A"), 2);
        QTest::keyClick(form->Edit1, Qt::Key_K);
        press(form->Image2);
        QVERIFY(visibleNames(form).contains("K"));   // the wrong-letter slot
        QTest::keyClick(form->Edit1, Qt::Key_P);
        press(form->Image2);
        QCOMPARE(game.recorder().messages().first(), QStringLiteral("Ans! Je hebt gewonnen! Goedzo!"));
        QVERIFY(visibleNames(form).contains("Gewonnen: 1 keer."));
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
