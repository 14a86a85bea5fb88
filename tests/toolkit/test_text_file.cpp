// The checked text file: how lines, CR, Ctrl-Z and blanks become lines,
// which text each failure to open a file gives (and that the readability
// check before a sound refuses the same, holding nothing open), and files in
// place of a list that no read may wait for or hold whole.

#include "HostileFiles.h"
#include "TestFiles.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FileAccess.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using toolkit::TextFile;

class TestTextFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    static void write(const QString& name, const QByteArray& bytes) { WriteTestFile(name, bytes); }

    // Eof is asked before each ReadLn, so a file without lines gives an empty list, not one empty
    // line. An error from Reset is not caught here and fails the calling test.
    static std::vector<std::string> readAll(const char* name)
    {
        TextFile file;
        file.Reset(name);
        std::vector<std::string> lines;
        while (!file.Eof())
            lines.push_back(file.ReadLn());
        file.Close();
        return lines;
    }

    // Only EInOutError is turned into text; another exception type escapes. The marker for success
    // matches no expected message, so an open that should have been refused shows up in the
    // comparison.
    static QString openError(const char* name)
    {
        try {
            TextFile file;
            file.Reset(name);
        } catch (const toolkit::EInOutError& error) {
            return error.Message();
        }
        return QStringLiteral("(opened)");
    }

private Q_SLOTS:
    void initTestCase() { QDir::setCurrent(dir_.path()); }

    // clang-format off
    void lineRules_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entries");
        const QStringList aapNootMies{"AAP", "NOOT", "MIES"};
        QTest::newRow("CR LF") << QByteArray("AAP\r\nNOOT\r\nMIES\r\n") << aapNootMies;
        QTest::newRow("LF") << QByteArray("AAP\nNOOT\nMIES\n") << aapNootMies;
        QTest::newRow("last line without end") << QByteArray("AAP\nNOOT\nMIES") << aapNootMies;
        // Three LFs give three entries: an LF ends a line, and the last one does not start a
        // further line.
        QTest::newRow("two line ends at the end") << QByteArray("AAP\nNOOT\n\n") << QStringList{"AAP", "NOOT", ""};
        QTest::newRow("empty line between") << QByteArray("AAP\n\nNOOT\n") << QStringList{"AAP", "", "NOOT"};
        QTest::newRow("blanks kept") << QByteArray(" KAT \n") << QStringList{" KAT "};
        QTest::newRow("lone CR dropped") << QByteArray("KA\rT\n") << QStringList{"KAT"};
        // Without an LF the whole file is one line, and its three CRs vanish.
        QTest::newRow("CR-only line ends join") << QByteArray("AAP\rNOOT\rMIES\r") << QStringList{"AAPNOOTMIES"};
        QTest::newRow("CR CR LF") << QByteArray("AAP\r\r\nNOOT") << QStringList{"AAP", "NOOT"};
        QTest::newRow("Ctrl-Z after last line end") << QByteArray("AAP\nNOOT\n\x1a") << QStringList{"AAP", "NOOT"};
        QTest::newRow("Ctrl-Z starts line 3") << QByteArray("AAP\nNOOT\n\x1aMIES\nVUUR\n") << QStringList{"AAP", "NOOT"};
        // The literal is split because a hex escape takes in all hex digits that follow, and the
        // A's of AAP are hex digits.
        QTest::newRow("Ctrl-Z at file start") << QByteArray("\x1a" "AAP\n") << QStringList{};
        // NO still counts as a line; OT and MIES after the mark are never returned.
        QTest::newRow("Ctrl-Z inside a line ends word and data")
            << QByteArray("AAP\nNO\x1aOT\nMIES\n") << QStringList{"AAP", "NO"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("only a line end") << QByteArray("\n") << QStringList{""};
        QTest::newRow("other bytes kept") << QByteArray("a\tb-9\xe9\x80\n") << QStringList{QString::fromLatin1("a\tb-9\xe9\x80")};
        // The explicit lengths keep the NUL: four bytes with the LF, three without. A plain C
        // string would end after A.
        QTest::newRow("NUL byte kept") << QByteArray("A\0B\n", 4) << QStringList{QString::fromLatin1("A\0B", 3)};
        QTest::newRow("300-character line") << QByteArray(300, 'X') + "\nY" << QStringList{QString(300, 'X'), "Y"};
    }
    // clang-format on

    void lineRules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, entries);
        write("list.txt", bytes);
        QStringList got;
        for (const std::string& line : readAll("list.txt"))
            got << QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
        QCOMPARE(got, entries);
    }

    // Lines longer than the read buffer and line ends that straddle it.
    void longLinesAcrossBuffers()
    {
        QByteArray bytes;
        std::vector<std::string> expected;
        // After 65535 Q's the CR is byte 65536 and the LF byte 65537, so the pair splits at a 64
        // KiB boundary. The lengths 0 and 3 at the end would show leftovers of a long line.
        for (int length : {65535, 65536, 65537, 200000, 0, 3}) {
            expected.emplace_back(static_cast<std::size_t>(length), 'Q');
            bytes += QByteArray(length, 'Q') + "\r\n";
        }
        write("long.txt", bytes);
        QVERIFY(readAll("long.txt") == expected);
    }

    // clang-format off
    void openErrors_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray("missing.txt") << "File not found";
        QTest::newRow("directory") << QByteArray("adir") << "File access denied";
        QTest::newRow("path through a file") << QByteArray("plain.txt/x.txt") << "Invalid filename";
        QTest::newRow("name too long") << QByteArray(300, 'n') << "Invalid filename";
        QTest::newRow("empty name") << QByteArray("") << "File not found";
        QTest::newRow("readable") << QByteArray("plain.txt") << "(opened)";
    }
    // clang-format on

    // The check made before a sound is played, which opens the file as the
    // loaders do, refuses what they refuse, and a thousand checks (a
    // thousand sounds) hold no file open.
    void openErrors()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, message);
        QDir().mkpath("adir");
        write("plain.txt", "X\n");
        const qsizetype descriptors = OpenDescriptorCount();
        QCOMPARE(openError(name.constData()), message);
        // Nothing a refused open made stays open.
        QCOMPARE(OpenDescriptorCount(), descriptors);
        for (int check = 0; check < 1000; ++check)
            QCOMPARE(toolkit::fileaccess::CheckReadable(name.constData(), TextFile::kMaxFileBytes) == 0,
                     message == QLatin1String("(opened)"));
        QCOMPARE(OpenDescriptorCount(), descriptors);
    }

    // ErrorText is called directly, as these errors are hard to provoke with a real file. EMFILE
    // has a text of its own, while EIO falls through to the numbered form.
    void otherErrnoIsNumbered()
    {
        QCOMPARE(TextFile::ErrorText(EMFILE), QStringLiteral("Too many open files"));
        QCOMPARE(TextFile::ErrorText(EIO), QStringLiteral("I/O error %1").arg(EIO));
    }

    // A file in place of a word list that no read may wait for or hold whole
    // is refused at its open, at once and before any of it is read; so is a
    // list in a folder removed since. A link to a real list still reads.
    // clang-format off
    void hostileFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<long>("maxGrowthKb"); // -1: read, what it takes is the list's
        const qint64 bound = qint64(TextFile::kMaxFileBytes);
        const QString noMemory = QStringLiteral("I/O error %1").arg(ENOMEM);
        QTest::newRow("FIFO without a writer") << "fifo" << qint64(0) << "File access denied" << 4096L;
        QTest::newRow("link to /dev/zero") << "zero" << qint64(0) << "File access denied" << 4096L;
        QTest::newRow("over the bound") << "sparse" << bound + 1 << noMemory << 4096L;
        QTest::newRow("2 GB") << "sparse" << (qint64(2) << 30) << noMemory << 4096L;
        QTest::newRow("at the bound: read") << "sparse" << bound << "3 lines" << -1L;
        QTest::newRow("link to a list") << "link" << qint64(0) << "2 lines" << 4096L;
        QTest::newRow("folder removed") << "removed" << qint64(0) << "File not found" << 4096L;
    }
    // clang-format on
    void hostileFiles()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, size);
        QFETCH(QString, outcome);
        QFETCH(long, maxGrowthKb);
        if (kind == QLatin1String("removed")) {
            QVERIFY(QDir().mkpath("gone"));
            write("gone/list.txt", "AAP\nNOOT\n");
        } else {
            QVERIFY(MakeHostileFile("list.txt", kind, "AAP\nNOOT\n", size, "real.txt"));
        }
        const BoundedCall call = RunBounded(
            [&] {
                // In the child: the test's own folder stays.
                if (kind == QLatin1String("removed")
                    && (!QDir::setCurrent("gone") || !QDir(QDir::currentPath()).removeRecursively()))
                    return QStringLiteral("(not removed)");
                try {
                    TextFile file;
                    file.Reset("list.txt");
                    int lines = 0;
                    while (!file.Eof()) {
                        file.ReadLn();
                        ++lines;
                    }
                    file.Close();
                    return QStringLiteral("%1 lines").arg(lines);
                } catch (const toolkit::EInOutError& error) {
                    return error.Message();
                }
            },
            10);
        QCOMPARE(call.outcome, outcome);
        QVERIFY2(call.seconds < 5, qPrintable(QString::number(call.seconds)));
        if (maxGrowthKb >= 0)
            QVERIFY2(call.peakGrowthKb < maxGrowthKb, qPrintable(QString::number(call.peakGrowthKb)));
        QFile::remove("list.txt");
    }

    // A list that grows past the bound after its open fails where it passes
    // it, with the entries before kept by the reader's caller.
    void growingPastTheBound()
    {
        write("growing.txt", "AAP\n");
        TextFile file(16);
        file.Reset("growing.txt");
        QFile more("growing.txt");
        QVERIFY(more.open(QIODevice::Append));
        more.write("NOOT\nMIES\nVUUR\nWATER\n");
        more.close();
        QString message;
        try {
            while (!file.Eof())
                file.ReadLn();
        } catch (const toolkit::EInOutError& error) {
            message = error.Message();
        }
        QCOMPARE(message, QStringLiteral("I/O error %1").arg(ENOMEM));
    }

    // The file is unreadable to everyone, its owner too. Root, and a user
    // that is root in a user namespace, would still read it through the
    // capabilities that override file permissions: the child that opens it
    // gives them up first, so the refusal is checked for root and for an
    // ordinary user alike.
    void unreadableFileIsAccessDenied()
    {
        write("secret.txt", "X\n");
        QVERIFY(QFile::setPermissions("secret.txt", QFile::Permissions()));
        const pid_t child = fork();
        if (child == 0) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
            if (syscall(SYS_capget, &header, data) != 0)
                _exit(3);
            for (auto& word : data)
                word.effective = 0;
            if (syscall(SYS_capset, &header, data) != 0)
                _exit(4);
            _exit(openError("secret.txt") == QStringLiteral("File access denied") ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "test_text_file.moc"
