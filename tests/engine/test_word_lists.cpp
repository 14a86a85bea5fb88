// Loading a word list: every line an entry, kept as read, and which entries
// are playable. How lines are read from the file is the text file's own test.

#include "TestFiles.h"
#include "engine/WordLists.h"
#include "toolkit/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using toolkit::TextFile;

class TestWordLists : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    static void write(const QString& name, const QByteArray& bytes) { WriteTestFile(name, bytes); }

private Q_SLOTS:
    void initTestCase() { QDir::setCurrent(dir_.path()); }

    // Loading replaces what the list held; entries stay as read, and only
    // those of at most 24 characters count as playable.
    void readWordListFillsCountAndPlayable()
    {
        toolkit::AnsiStringArray words;
        std::int32_t count = 0;
        std::int32_t playable = 0;
        write("old.txt", "OUD\nOUDER\n");
        TextFile old;
        old.Reset("old.txt");
        ReadWordList(old, words, count, playable);

        write("words.txt", "AAP\n" + QByteArray(24, 'B') + "\n" + QByteArray(25, 'C') + "\n\n");
        TextFile file;
        file.Reset("words.txt");
        ReadWordList(file, words, count, playable);
        QCOMPARE(count, 4);
        QCOMPARE(words.Count(), 4);
        QCOMPARE(words[0], std::string_view("AAP"));
        QCOMPARE(words[2], std::string_view(std::string(25, 'C')));
        QCOMPARE(words[3], std::string_view());
        QCOMPARE(playable, 3);
    }
};

QTEST_GUILESS_MAIN(TestWordLists)
#include "test_word_lists.moc"
