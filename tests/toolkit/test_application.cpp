// The application title, the error report's text, the real dialog boxes, and
// the guard that every handler runs under.

#include "Recorder.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Guard.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace toolkit;

class TestApplication : public QObject {
    Q_OBJECT
private slots:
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

    // clang-format off
    void reportText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << "File not found" << "File not found.";
        QTest::newRow("digit") << "I/O error 5" << "I/O error 5.";
        QTest::newRow("question mark") << "Wat?" << "Wat?.";
        QTest::newRow("full stop") << "Klaar." << "Klaar.";
        QTest::newRow("exclamation") << "Hoera!" << "Hoera!";
        QTest::newRow("parenthesis") << "(x)" << "(x)";
        QTest::newRow("blank") << "spatie " << "spatie ";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("comma sorts below the full stop") << "a," << "a,";
        QTest::newRow("slash sorts above") << "a/" << "a/.";
    }
    // clang-format on
    void reportText()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(ReportText(message), text);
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

    // A handler that fails half-way keeps its earlier steps and skips the rest.
    void guardStopsHandlerAndReports()
    {
        Recorder recorder;
        SetApplicationTitle("Vorrel");
        QStringList steps;
        const bool finished = RunGuarded([&] {
            steps << "first";
            throw EInvalidGraphic("Bitmap image is not valid");
            steps << "second";
        });
        QVERIFY(!finished);
        QCOMPARE(steps, QStringList{"first"});
        QCOMPARE(recorder.errors(), QStringList{"Bitmap image is not valid."});
    }

    void abortIsSilent()
    {
        Recorder recorder;
        QVERIFY(!RunGuarded([] { throw EAbort(); }));
        QVERIFY(recorder.log.isEmpty());
    }

    // The window takes no input while a handler runs or a dialog is open,
    // also a dialog opened outside any handler, and again once each is over.
    // clang-format off
    void inputBlockedWhileBusy_data()
    {
        QTest::addColumn<QString>("busy");
        QTest::newRow("message dialog") << "message";
        QTest::newRow("error report") << "report";
        QTest::newRow("handler") << "handler";
        QTest::newRow("report of a failed handler") << "failed handler";
    }
    // clang-format on
    void inputBlockedWhileBusy()
    {
        QFETCH(QString, busy);
        Recorder recorder;
        QList<bool> blocked;
        const auto look = [&] { blocked << IsInputBlocked(); };
        recorder.onMessage = [&](const QString&) { look(); };
        recorder.onError = [&](const QString&) { look(); };
        QVERIFY(!IsInputBlocked());
        if (busy == "message")
            ShowMessage("Klaar?");
        else if (busy == "report")
            ShowErrorReport("I/O error 5.");
        else if (busy == "handler")
            QVERIFY(RunGuarded(look));
        else
            QVERIFY(!RunGuarded([] { throw EFOpenError("Cannot open file"); }));
        QCOMPARE(blocked, QList<bool>{true});
        QVERIFY(!IsInputBlocked());
    }

    // A failing press handler cancels the capture: its release runs no click.
    void failedPressRunsNoClick()
    {
        Recorder recorder;
        QWidget parent;
        parent.resize(100, 100);
        TImage image(&parent, 0, 0, 50, 50);
        int clicks = 0;
        image.OnMouseDown = [](TObject*) { throw EFOpenError("Cannot open file"); };
        image.OnClick = [&](TObject*) { ++clicks; };
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks, 0);
        QCOMPARE(recorder.errors(), QStringList{"Cannot open file."});
    }
};

QTEST_MAIN(TestApplication)
#include "test_application.moc"
