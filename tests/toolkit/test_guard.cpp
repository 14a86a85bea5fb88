// The guard every handler runs under: the error report's text, a failing
// handler stopped, counted and reported (whatever it threw), an aborted one
// silent, and no input while a handler runs or a dialog is open.

#include "Recorder.h"
#include "toolkit/Guard.h"

#include <QTest>

#include <cerrno>
#include <ios>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

using namespace toolkit;

class TestGuard : public QObject {
    Q_OBJECT
private Q_SLOTS:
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

    // Whatever exception leaves a handler, the toolkit's own, the standard
    // library's or none of either, ends it there, counts as a failure (so a
    // press held across it runs no click) and lets the program go on; every
    // one but EAbort is reported, the standard library's in the program's
    // own words: never a C++ name, nor the library's text.
    // clang-format off
    void everyExceptionIsCaughtAndCounted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("reports");
        const auto system = [](int code, const char* text) {
            return QStringList{QStringLiteral("System Error.  Code: %1.\n%2.").arg(code).arg(QLatin1String(text))};
        };
        QTest::newRow("toolkit's own") << "open" << QStringList{"Cannot open file."};
        QTest::newRow("aborted") << "abort" << QStringList{};
        QTest::newRow("out of memory") << "memory" << system(ENOMEM, "Cannot allocate memory");
        QTest::newRow("array too long") << "array" << system(ENOMEM, "Cannot allocate memory");
        QTest::newRow("length beyond the limit") << "length" << system(ENOMEM, "Cannot allocate memory");
        QTest::newRow("out of range") << "range" << system(ERANGE, "Numerical result out of range");
        QTest::newRow("system error") << "system" << system(EMFILE, "Too many open files");
        QTest::newRow("stream failure") << "stream" << system(EIO, "Input/output error");
        QTest::newRow("other standard exception") << "runtime" << system(EIO, "Input/output error");
        QTest::newRow("no standard exception") << "int" << system(EIO, "Input/output error");
    }
    // clang-format on
    void everyExceptionIsCaughtAndCounted()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, reports);
        Recorder recorder;
        const unsigned failures = FailedHandlerCount();
        QStringList steps;
        const bool finished = RunGuarded([&] {
            steps << "first";
            if (kind == "open")
                throw EFOpenError("Cannot open file");
            if (kind == "abort")
                throw EAbort();
            if (kind == "array")
                throw std::bad_array_new_length();
            if (kind == "length")
                std::string().reserve(std::string().max_size() + 1);
            if (kind == "range")
                (void)std::vector<int>(3).at(5);
            if (kind == "system")
                throw std::system_error(EMFILE, std::generic_category(), "std::thread");
            if (kind == "stream")
                throw std::ios_base::failure("basic_ios::clear");
            if (kind == "runtime")
                throw std::runtime_error("std::filesystem::path");
            if (kind == "int")
                throw 5;
            throw std::bad_alloc();
        });
        QVERIFY(!finished);
        QCOMPARE(steps, QStringList{"first"});
        QCOMPARE(FailedHandlerCount(), failures + 1);
        QCOMPARE(recorder.errors(), reports);
        QVERIFY(!IsInputBlocked());
        QVERIFY(RunGuarded([] {}));
        QCOMPARE(FailedHandlerCount(), failures + 1);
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
};

QTEST_MAIN(TestGuard)
#include "test_guard.moc"
