// Game text is Windows-1252 bytes; these are the only conversions to and
// from what Qt shows and what the player types.

#include "toolkit/AnsiString.h"

#include <QStringDecoder>
#include <QTest>

using namespace toolkit;

// Checks the conversions between game bytes and Qt text in both directions, and the upper-casing
// of game bytes. The first tests take chosen rows from a _data slot, which Qt Test runs before the
// slot of the same name; that slot then runs once for each row. The later ones build their input
// in loops and compare the result with the input itself or with Qt's own codec. The tests share no
// state, so each can run alone.
class TestAnsiString : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // clang-format off
    void toUnicode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("AAP ?") << QStringLiteral("AAP ?");
        QTest::newRow("euro and quotes") << QByteArray("\x80\x93\x94") << QStringLiteral("\u20ac\u201c\u201d");
        QTest::newRow("latin-1 half") << QByteArray("\xe9\xff") << QStringLiteral("\u00e9\u00ff");
        QTest::newRow("undefined byte") << QByteArray("\x81") << QStringLiteral("\u0081");
    }
    // clang-format on
    void toUnicode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(AnsiToUnicode(bytes.toStdString()), text);
        QCOMPARE(QByteArray::fromStdString(UnicodeToAnsi(text)), bytes);
    }

    // clang-format off
    void outsideTheCodePageBecomesQuestionMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("cyrillic") << QStringLiteral("\u0416") << QByteArray("?");
        QTest::newRow("emoji, one character") << QStringLiteral("\U0001F600") << QByteArray("?");
        QTest::newRow("mixed") << QStringLiteral("A\u4e2dB") << QByteArray("A?B");
    }
    // clang-format on
    void outsideTheCodePageBecomesQuestionMark()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(UnicodeToAnsi(text)), bytes);
    }

    void everyByteRoundTrips()
    {
        std::string all;
        // The counter is an int because a char could not reach 256 to end the loop. Byte 0 comes
        // first, so the conversions must go by length and not stop at a NUL.
        for (int b = 0; b < 256; ++b)
            all.push_back(static_cast<char>(b));
        QVERIFY(UnicodeToAnsi(AnsiToUnicode(all)) == all);
    }

    // All 256 bytes against Qt's own Windows-1252 codec (ICU's table in
    // Debian's Qt), which also maps the five bytes the code page leaves
    // undefined to the C1 controls of the same value. The other direction:
    // exactly those 256 characters have a byte, every other one becomes "?".
    void everyByteMatchesTheCodePage()
    {
        QStringDecoder codePage("windows-1252");
        QVERIFY2(codePage.isValid(), "this Qt has no Windows-1252 codec (built without ICU)");
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString expected = codePage.decode(all);
        QVERIFY(!codePage.hasError());
        // One character for each byte makes a character's index in this string its byte value,
        // which the reverse check below relies on.
        QCOMPARE(expected.size(), 256);
        const QString got = AnsiToUnicode(all.toStdString());
        for (int b = 0; b < 256; ++b) {
            if (got[b] != expected[b])
                QFAIL(qPrintable(QStringLiteral("byte %1 is U+%2, the code page says U+%3")
                                     .arg(b, 2, 16, QLatin1Char('0'))
                                     .arg(int(got[b].unicode()), 4, 16, QLatin1Char('0'))
                                     .arg(int(expected[b].unicode()), 4, 16, QLatin1Char('0'))));
        }

        QString everyCharacter;
        for (char16_t code = 0; code < 0xd800; ++code)
            everyCharacter.append(QChar(code));
        // Starts after the surrogates, 0xd800 to 0xdfff, which are no characters on their own.
        // After 0xffff the 16-bit counter wraps to 0, which ends the loop.
        for (char16_t code = 0xe000; code != 0; ++code)
            everyCharacter.append(QChar(code));
        const std::string bytes = UnicodeToAnsi(everyCharacter);
        // One byte for each character keeps index i the same in both strings.
        QCOMPARE(qsizetype(bytes.size()), everyCharacter.size());
        for (qsizetype i = 0; i < everyCharacter.size(); ++i) {
            const qsizetype index = expected.indexOf(everyCharacter[i]);
            // U+20AC stands at index 0x80, so byte 0x80 is wanted; U+0416 is not found, so "?" is.
            const char want = index >= 0 ? char(index) : '?';
            if (bytes[size_t(i)] != want)
                QFAIL(qPrintable(QStringLiteral("U+%1 becomes byte %2, the code page says %3")
                                     .arg(int(everyCharacter[i].unicode()), 4, 16, QLatin1Char('0'))
                                     .arg(int(uchar(bytes[size_t(i)])), 2, 16, QLatin1Char('0'))
                                     .arg(int(uchar(want)), 2, 16, QLatin1Char('0'))));
        }
    }

    // The accented letters 0xe9 and 0xc9 are a lower and upper case pair in Windows-1252, yet both
    // must come back unchanged.
    void upperCaseOnlyAtoZ() { QCOMPARE(UpperCase("aap-z9\xe9\xc9?"), std::string("AAP-Z9\xe9\xc9?")); }
};

QTEST_GUILESS_MAIN(TestAnsiString)
#include "test_ansistring.moc"
