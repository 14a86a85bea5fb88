// Game text is Windows-1252 bytes; these are the only conversions to and
// from what Qt shows and what the player types.

#include "toolkit/AnsiString.h"

#include <QTest>

using namespace toolkit;

class TestAnsiString : public QObject {
    Q_OBJECT
private slots:
    void toUnicode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("AAP ?") << QStringLiteral("AAP ?");
        QTest::newRow("euro and quotes") << QByteArray("\x80\x93\x94") << QStringLiteral("\u20ac\u201c\u201d");
        QTest::newRow("latin-1 half") << QByteArray("\xe9\xff") << QStringLiteral("\u00e9\u00ff");
        QTest::newRow("undefined byte") << QByteArray("\x81") << QStringLiteral("\u0081");
    }
    void toUnicode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(AnsiToUnicode(bytes.toStdString()), text);
        QCOMPARE(QByteArray::fromStdString(UnicodeToAnsi(text)), bytes);
    }

    void outsideTheCodePageBecomesQuestionMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("cyrillic") << QStringLiteral("\u0416") << QByteArray("?");
        QTest::newRow("emoji, one character") << QStringLiteral("\U0001F600") << QByteArray("?");
        QTest::newRow("mixed") << QStringLiteral("A\u4e2dB") << QByteArray("A?B");
    }
    void outsideTheCodePageBecomesQuestionMark()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(UnicodeToAnsi(text)), bytes);
    }

    void everyByteRoundTrips()
    {
        std::string all;
        for (int b = 0; b < 256; ++b)
            all.push_back(static_cast<char>(b));
        QVERIFY(UnicodeToAnsi(AnsiToUnicode(all)) == all);
    }

    void upperCaseOnlyAtoZ()
    {
        QCOMPARE(UpperCase("aap-z9\xe9\xc9?"), std::string("AAP-Z9\xe9\xc9?"));
    }
};

QTEST_GUILESS_MAIN(TestAnsiString)
#include "test_ansistring.moc"
