// The message dialog and the error report: the application title they show,
// and the real boxes, built but never opened, with plain text and one button.

#include "toolkit/Dialogs.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace toolkit;

class TestDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // clang-format off
    void title_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/games/vorrel" << "vorrel";
        QTest::newRow("capitals with extension") << "C/GAMES/VORREL.EXE" << "Vorrel";
        QTest::newRow("cut at first full stop") << "/opt/Mijn.Spel.bin" << "Mijn";
        QTest::newRow("first character unchanged") << "vORREL" << "vorrel";
        QTest::newRow("starts with full stop") << "/tmp/.hidden" << "";
        QTest::newRow("one character") << "X.exe" << "X";
    }
    // clang-format on
    void title()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(TitleFromFileName(path), title);
    }

    // The real dialog boxes, built but never opened: a name with markup or
    // an ampersand shows exactly as typed, and one OK button answers both
    // Enter and Escape.
    // clang-format off
    void dialogBoxes_data()
    {
        QTest::addColumn<bool>("report");
        QTest::addColumn<int>("icon");
        QTest::newRow("message dialog") << false << int(QMessageBox::NoIcon);
        QTest::newRow("error report") << true << int(QMessageBox::Critical);
    }
    // clang-format on
    void dialogBoxes()
    {
        QFETCH(bool, report);
        QFETCH(int, icon);
        const QString text = QStringLiteral("<b>Bo</b> & Co, voer wel een letter in!");
        const std::unique_ptr<QMessageBox> box =
            report ? BuildErrorReportBox("Vorrel", text) : BuildMessageDialogBox("Vorrel", text);
        QVERIFY(!box->isVisible());
        QCOMPARE(box->windowTitle(), QStringLiteral("Vorrel"));
        QCOMPARE(int(box->icon()), icon);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        // The label Qt draws the text with.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), text);
        const QList<QAbstractButton*> buttons = box->buttons();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->text(), QStringLiteral("OK"));
        QCOMPARE(box->defaultButton(), buttons[0]);
        QCOMPARE(box->escapeButton(), buttons[0]);
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
