// The word lists and sounds we ship stay playable: every word fits the board
// and the letter field, and every sound is a short, audible PCM WAV file.

#include "TestFiles.h"
#include "WavWriter.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// Looked up on each call, so the variable is read while a test runs and not when the program's
// statics are built.
QString sourceDataDir()
{
    return PathFromEnvironment("VORREL_SOURCE_DATA_DIR");
}

// A file that won't open and a file with no bytes both come back as an empty array. The per-file
// tests turn that into "missing or empty" before they judge the contents.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The player can only type capitals A to Z, and the board has 24 slots, so a
// word with any other byte, or longer than the board, could never be won.
// Returns one line per broken rule; empty when the list is fine.
QStringList wordListProblems(const QByteArray& bytes, int minLength, int maxLength)
{
    if (bytes.isEmpty())
        return {QStringLiteral("the list is empty")};
    QStringList problems;
    QByteArray body = bytes;
    // Exactly one final LF is taken off, because it ends the last word and does not start a new
    // one. "AAP\nNOOT\n" gives two lines, while "AAP\nNOOT\n\n" still holds an empty third line,
    // which is reported.
    if (body.endsWith('\n'))
        body.chop(1);
    else
        problems << QStringLiteral("the last line has no LF");

    QSet<QByteArray> seen;
    const QList<QByteArray> lines = body.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& word = lines[i];
        // Latin-1 turns each byte into one character, so a word with broken or multi-byte text can
        // still be printed in the message. Lines count from 1, as in an editor.
        const QString where = QStringLiteral("line %1 \"%2\": ").arg(i + 1).arg(QString::fromLatin1(word));
        // An empty line gets this one message only. Skipping the rest also keeps it out of `seen`,
        // so two empty lines are not called duplicates.
        if (word.isEmpty()) {
            problems << where + QStringLiteral("empty");
            continue;
        }
        // Only the first bad byte of a word is reported, so a two-byte UTF-8 letter gives one line
        // and not two. The cast to quint8 prints byte 0xC3 as 195 where a signed char would give
        // -61.
        for (char c : word) {
            if (c < 'A' || c > 'Z') {
                problems << where + QStringLiteral("byte %1 is not a capital A to Z").arg(quint8(c));
                break;
            }
        }
        // The length is in bytes, which equals the number of letters only for a word that passed
        // the check above. A word can break both rules and then gets both lines.
        if (word.size() < minLength || word.size() > maxLength)
            problems << where
                    + QStringLiteral("length %1 outside %2 to %3").arg(word.size()).arg(minLength).arg(maxLength);
        // The lookup comes before the insert, so the first occurrence is accepted and each later
        // one is reported at its own line.
        if (seen.contains(word))
            problems << where + QStringLiteral("duplicate");
        seen.insert(word);
    }
    return problems;
}

// What readWav measures in a sound. It is written only after every format check has passed, so
// after an error the values are those the caller passed in. The three levels run from 0 for
// silence to 1 for full scale.
struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    double seconds = 0;
    double peak = 0; // largest sample, as a fraction of full scale
    double firstLevel = 0; // first frame, as a fraction of full scale
    double lastLevel = 0; // last frame, as a fraction of full scale
};

// Does not check bounds: the caller must know that two bytes are there from `at` on. The position
// may be odd, since qFromLittleEndian reads from unaligned memory.
quint16 le16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 le32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Reads a RIFF/WAVE file of 8- or 16-bit PCM; returns why it is not one, or
// an empty text with `info` filled in.
QString readWav(const QByteArray& bytes, WavInfo& info)
{
    // The size test must come first, since it guarantees the 12 bytes that this line and the next
    // check read.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return QStringLiteral("not a RIFF/WAVE file");
    // The RIFF size leaves out its own 8-byte header, hence the + 8. Widening to qsizetype before
    // the addition keeps a huge size field from wrapping around in 32 bits.
    if (qsizetype(le32(bytes, 4)) + 8 != bytes.size())
        return QStringLiteral("RIFF size %1 does not match the file size %2").arg(le32(bytes, 4)).arg(bytes.size());

    bool haveFormat = false;
    quint16 format = 0, channels = 0, blockAlign = 0, bits = 0;
    quint32 rate = 0, byteRate = 0;
    // -1 means that no data chunk was seen, which keeps a missing chunk apart from one that is
    // there but empty.
    qsizetype dataAt = -1, dataSize = 0;
    // The first chunk starts after "RIFF", the size and "WAVE", 12 bytes in. The condition makes
    // sure the id and size of a chunk can be read, and fewer than 8 bytes left over end the walk.
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = le32(bytes, at + 4);
        // Subtracting on the right avoids a sum that could overflow. The result can't be negative,
        // because the loop condition has shown that the 8 header bytes fit.
        if (size > bytes.size() - at - 8)
            return QStringLiteral("chunk \"%1\" runs past the end of the file").arg(QString::fromLatin1(id));
        // The offsets below count from the chunk's id, so the first field is at + 8. The fields
        // end at byte 24, which the minimum of 16 bytes covers; a longer format chunk is accepted
        // and its extra bytes are ignored.
        if (id == "fmt ") {
            if (size < 16)
                return QStringLiteral("format chunk too short");
            format = le16(bytes, at + 8);
            channels = le16(bytes, at + 10);
            rate = le32(bytes, at + 12);
            byteRate = le32(bytes, at + 16);
            blockAlign = le16(bytes, at + 20);
            bits = le16(bytes, at + 22);
            haveFormat = true;
        } else if (id == "data") {
            // Only the position is kept. The samples are read after the walk, so the format chunk
            // may stand before or after the data.
            dataAt = at + 8;
            dataSize = size;
        }
        // Chunks with other ids are stepped over here too. A chunk of 5 bytes moves the position
        // by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1); // chunks are padded to an even size
    }
    if (!haveFormat)
        return QStringLiteral("no format chunk");
    if (dataAt < 0)
        return QStringLiteral("no data chunk");
    if (format != 1)
        return QStringLiteral("format tag %1 is not plain PCM").arg(format);
    // This check and the one on the bits keep the divisors below away from zero: once the block
    // size has been confirmed it lies between 1 and 4.
    if (channels != 1 && channels != 2)
        return QStringLiteral("%1 channels").arg(channels);
    if (rate != 22050 && rate != 44100)
        return QStringLiteral("sample rate %1").arg(rate);
    if (bits != 8 && bits != 16)
        return QStringLiteral("%1 bits per sample").arg(bits);
    // For 8-bit stereo at 44100 Hz the block must be 2 * 8 / 8 = 2 bytes and the byte rate 44100 *
    // 2 = 88200.
    if (blockAlign != channels * bits / 8 || byteRate != rate * blockAlign)
        return QStringLiteral("block size or byte rate disagrees with the format");
    // Refusing empty data guarantees at least one frame, which the first and last levels need.
    if (dataSize == 0 || dataSize % blockAlign != 0)
        return QStringLiteral("data size %1 is not a whole number of frames").arg(dataSize);

    info.channels = channels;
    info.sampleRate = int(rate);
    info.bitsPerSample = bits;
    info.seconds = double(dataSize) / byteRate;

    // A sample is one value of one channel and a frame holds one sample per channel, so in stereo
    // there are half as many frames as samples.
    const qsizetype samples = dataSize / (bits / 8);
    const qsizetype frames = samples / channels;
    // Takes the index of a sample, not of a byte, and gives its distance from silence. In 8 bits,
    // byte 0 gives 1.0 and byte 255 gives 127 / 128.
    auto level = [&](qsizetype i) {
        if (bits == 8) // 8-bit PCM is unsigned around 128
            return std::abs(int(quint8(bytes[dataAt + i])) - 128) / 128.0;
        // The value is widened to int before abs, so -32768 becomes 32768 and gives exactly 1.0.
        return std::abs(int(qint16(le16(bytes, dataAt + 2 * i)))) / 32768.0;
    };
    // Takes the louder channel of a frame, so a click in one channel is not hidden by silence in
    // the other.
    auto frameLevel = [&](qsizetype frame) {
        double most = 0;
        for (int c = 0; c < channels; ++c)
            most = std::max(most, level(frame * channels + c));
        return most;
    };
    info.peak = 0;
    for (qsizetype i = 0; i < samples; ++i)
        info.peak = std::max(info.peak, level(i));
    info.firstLevel = frameLevel(0);
    info.lastLevel = frameLevel(frames - 1);
    return {};
}

// The limit itself is already too long, since soundProblems compares with >=.
constexpr double maxSeconds = 2.5;
// For 16-bit stereo at 44100 Hz, 176400 bytes a second, this limit of 256000 bytes is reached
// after about 1.45 s, well before the time limit. For 16-bit mono at 22050 Hz the time limit comes
// first.
constexpr qsizetype maxBytes = 250 * 1024;
// Sounds are normalised to about -3 dBFS: clearly audible, never clipped.
constexpr double minPeak = 0.5; // -6 dBFS
constexpr double maxPeak = 0.9; // -0.9 dBFS
// Ends are faded, so the sound neither starts nor stops with a click.
constexpr double maxEndLevel = 0.02;

// Returns one line per broken rule; empty when the sound is fine.
QStringList soundProblems(const QByteArray& bytes)
{
    // A file that can't be read gives just the reader's reason, because there are no measurements
    // to judge. Otherwise each limit is checked, in a fixed order on which soundRules relies when
    // it looks at the first problem.
    WavInfo info;
    const QString error = readWav(bytes, info);
    if (!error.isEmpty())
        return {error};
    QStringList problems;
    if (info.seconds >= maxSeconds)
        problems << QStringLiteral("lasts %1 s").arg(info.seconds);
    if (bytes.size() >= maxBytes)
        problems << QStringLiteral("%1 bytes").arg(bytes.size());
    if (info.peak < minPeak)
        problems << QStringLiteral("too quiet: peak %1").arg(info.peak);
    if (info.peak > maxPeak)
        problems << QStringLiteral("too loud: peak %1").arg(info.peak);
    if (info.firstLevel > maxEndLevel || info.lastLevel > maxEndLevel)
        problems << QStringLiteral("clicks: first frame %1, last frame %2").arg(info.firstLevel).arg(info.lastLevel);
    return problems;
}

// A sine tone under a rise-and-fall envelope, so both ends are silent.
std::vector<double> tone(double seconds, int rate, double peak)
{
    // At least two samples are needed, because the envelope divides by n - 1. One second at 22050
    // Hz gives 22050 samples.
    const auto n = std::size_t(std::lround(seconds * rate));
    std::vector<double> samples(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Half a sine period over the whole tone: 0 at the first sample, 1 in the middle, and 0
        // again, but for rounding, at the last.
        const double envelope = std::sin(std::numbers::pi * double(i) / double(n - 1));
        // At 22050 Hz one period of 440 Hz takes about 50 samples, so a crest falls close to the
        // top of the envelope and the loudest sample comes close to `peak`.
        samples[i] = peak * envelope * std::sin(2 * std::numbers::pi * 440.0 * double(i) / rate);
    }
    return samples;
}

// Each field can be made wrong on purpose.
QByteArray makeWav(const std::vector<double>& samples, int channels = 1, int rate = 22050, int bits = 16,
                   quint16 formatTag = 1, const QByteArray& chunkBeforeData = {})
{
    // The extra chunk is passed as raw bytes, so the caller supplies its id, size and pad byte.
    return wavwriter::encode(samples, {formatTag, quint16(channels), quint32(rate), quint16(bits)}, chunkBeforeData);
}

// Passes every sound rule: one second, a peak near 0.7 and silent ends. Each call builds a new
// array, so a test row can damage its copy without touching the others.
QByteArray goodWav()
{
    return makeWav(tone(1.0, 22050, 0.7));
}

} // namespace

// Runs the same checkers on two kinds of input. The shipped lists and sounds must give no
// problems, and small handmade inputs with one thing wrong must give the expected one, which shows
// that a checker can fail at all.
class TestDataFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // clang-format off
    void wordListFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("minLength");
        QTest::addColumn<int>("maxLength");
        // Words of 8 letters fit both lists, so the lengths alone do not keep the lists apart;
        // wordListsShareNoWord does.
        QTest::newRow("easy") << QStringLiteral("makkelijkewoordjes.txt") << 4 << 8;
        QTest::newRow("hard") << QStringLiteral("moeilijkewoordjes.txt") << 8 << 24;
    }
    // clang-format on
    void wordListFile()
    {
        QFETCH(QString, name);
        QFETCH(int, minLength);
        QFETCH(int, maxLength);
        const QByteArray bytes = readFile(sourceDataDir() + u'/' + name);
        QVERIFY2(!bytes.isEmpty(), qPrintable(name + QStringLiteral(" is missing or empty")));

        const QStringList problems = wordListProblems(bytes, minLength, maxLength);
        // At most 20 problems are printed, so a list with wrong line ends throughout does not
        // flood the log.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 20).join(u'\n')));
        // Counting LFs counts words only because the check above has shown that each line ends in
        // one and none is empty.
        QVERIFY2(bytes.count('\n') >= 300, qPrintable(QStringLiteral("only %1 words").arg(bytes.count('\n'))));
    }

    // A word in both lists would make the level choice mean less.
    void wordListsShareNoWord()
    {
        const QList<QByteArray> easy =
            readFile(sourceDataDir() + QStringLiteral("/makkelijkewoordjes.txt")).split('\n');
        const QList<QByteArray> hard = readFile(sourceDataDir() + QStringLiteral("/moeilijkewoordjes.txt")).split('\n');
        QSet<QByteArray> shared(easy.cbegin(), easy.cend());
        shared.intersect(QSet<QByteArray>(hard.cbegin(), hard.cend()));
        shared.remove(QByteArray()); // the split's piece after the last LF
        QStringList words;
        for (const QByteArray& word : std::as_const(shared))
            words << QString::fromLatin1(word);
        // A QSet has no fixed order, so sorting gives the same message on each run.
        words.sort();
        QVERIFY2(words.isEmpty(), qPrintable(QStringLiteral("in both lists: ") + words.join(u' ')));
    }

    // A word whose second meaning is vulgar has no place in a game for every
    // age, however innocent its first: a list that takes one in fails here.
    void wordListsHoldNoVulgarWord()
    {
        // Whole words are compared, so an inflected form such as POESJE needs its own entry, and a
        // longer word that merely contains one of these passes.
        static const QSet<QByteArray> kVulgar = {"NICHT", "POES", "POESJE", "KUT", "LUL", "PIEMEL", "TIETEN"};
        QStringList found;
        for (const QString& name : {QStringLiteral("makkelijkewoordjes.txt"), QStringLiteral("moeilijkewoordjes.txt")}) {
            const QList<QByteArray> words = readFile(sourceDataDir() + u'/' + name).split('\n');
            for (const QByteArray& word : words)
                if (kVulgar.contains(word))
                    found << name + u':' + QString::fromLatin1(word);
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u' ')));
    }

    // clang-format off
    void wordListRules_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("problem"); // a piece of the first problem; empty when the list is fine

        QTest::newRow("fine") << QByteArray("AAP\nNOOT\nIJS\n") << 4 << QString();
        // The split leaves the CR in the word. "AAP\r" is 4 bytes and fits the maximum, so the CR
        // itself is what gets reported.
        QTest::newRow("CR LF line end") << QByteArray("AAP\r\nNOOT\n") << 4 << QStringLiteral("line 1");
        QTest::newRow("no final LF") << QByteArray("AAP\nNOOT") << 4 << QStringLiteral("no LF");
        QTest::newRow("empty line") << QByteArray("AAP\n\nNOOT\n") << 4 << QStringLiteral("line 2");
        QTest::newRow("empty last line") << QByteArray("AAP\nNOOT\n\n") << 4 << QStringLiteral("line 3");
        QTest::newRow("empty file") << QByteArray() << 4 << QStringLiteral("empty");
        QTest::newRow("lower case") << QByteArray("AAP\nnoot\n") << 4 << QStringLiteral("line 2");
        // The maximum is 6 because the accented letter takes two bytes, which makes the word 5
        // bytes long. Its first byte, 0xC3, is 195.
        QTest::newRow("diacritic") << QByteArray("CAF\xc3\x89\n") << 6 << QStringLiteral("byte 195");
        QTest::newRow("IJ ligature") << QByteArray("\xc4\xb2S\n") << 4 << QStringLiteral("byte 196");
        // The literal is in two parts because the A of AAP is a hex digit and would otherwise be
        // read as part of the \xbf escape.
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf" "AAP\n") << 6 << QStringLiteral("byte 239");
        QTest::newRow("blank") << QByteArray("O NEE\n") << 5 << QStringLiteral("byte 32");
        QTest::newRow("hyphen") << QByteArray("NOOT-\n") << 5 << QStringLiteral("byte 45");
        QTest::newRow("duplicate") << QByteArray("AAP\nNOOT\nAAP\n") << 4 << QStringLiteral("line 3 \"AAP\": duplicate");
        QTest::newRow("too short") << QByteArray("AAP\nOS\n") << 4 << QStringLiteral("line 2 \"OS\": length 2");
        QTest::newRow("too long") << QByteArray("AAP\nNOTEN\n") << 4 << QStringLiteral("line 2 \"NOTEN\": length 5");
    }
    // clang-format on
    void wordListRules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, maxLength);
        QFETCH(QString, problem);
        // The minimum is fixed at 3 here, so AAP and IJS are long enough and OS, with 2 letters,
        // is too short.
        const QStringList problems = wordListProblems(bytes, 3, maxLength);
        if (problem.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        } else {
            // Must come before first(), which may not be called on an empty list.
            QVERIFY(!problems.isEmpty());
            QVERIFY2(problems.first().contains(problem), qPrintable(problems.join(u'\n')));
        }
    }

    // clang-format off
    void soundFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("start") << QStringLiteral("yaho.wav");
        QTest::newRow("won") << QStringLiteral("Applause.wav");
        QTest::newRow("lost") << QStringLiteral("oh_no.wav");
        QTest::newRow("quit") << QStringLiteral("bye.wav");
    }
    // clang-format on
    void soundFile()
    {
        QFETCH(QString, name);
        const QByteArray bytes = readFile(sourceDataDir() + QStringLiteral("/sounds/") + name);
        QVERIFY2(!bytes.isEmpty(), qPrintable(name + QStringLiteral(" is missing or empty")));
        const QStringList problems = soundProblems(bytes);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // clang-format off
    void soundRules_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem"); // a piece of the first problem; empty when the sound is fine

        QTest::newRow("16-bit mono 22050 Hz") << goodWav() << QString();
        QTest::newRow("8-bit stereo 44100 Hz")
            << makeWav(tone(1.0, 44100, 0.7), 2, 44100, 8) << QString();
        QByteArray oddChunk("LIST");
        // The length is given because the zero bytes would otherwise end the text early: 4 bytes
        // of size, 5 of content and 1 of padding make 10.
        oddChunk.append("\x05\0\0\0" "abcde\0", 10); // odd size, so one pad byte follows
        QTest::newRow("extra chunk before the data") << makeWav(tone(1.0, 22050, 0.7), 1, 22050, 16, 1, oddChunk)
                                                     << QString();

        QByteArray notRiff = goodWav();
        // Each replacement is as long as what it replaces, so the sizes stay right and only the
        // changed id is wrong.
        notRiff.replace(0, 4, "RIFX");
        QTest::newRow("not RIFF") << notRiff << QStringLiteral("not a RIFF/WAVE");
        QByteArray notWave = goodWav();
        notWave.replace(8, 4, "AVI ");
        QTest::newRow("not WAVE") << notWave << QStringLiteral("not a RIFF/WAVE");
        // The header still states the full size, so the file is refused before its chunks are
        // walked.
        QTest::newRow("cut short") << goodWav().chopped(100) << QStringLiteral("does not match the file size");
        QByteArray noData = goodWav();
        // The data chunk's id stands at 36: 12 bytes of RIFF header, 8 of chunk header and 16 of
        // format. Renamed, the chunk is stepped over as unknown.
        noData.replace(36, 4, "junk");
        QTest::newRow("no data chunk") << noData << QStringLiteral("no data chunk");
        QTest::newRow("float samples") << makeWav(tone(1.0, 22050, 0.7), 1, 22050, 16, 3)
                                       << QStringLiteral("not plain PCM");
        QTest::newRow("24-bit") << makeWav(tone(1.0, 22050, 0.7), 1, 22050, 24) << QStringLiteral("24 bits");
        QTest::newRow("8000 Hz") << makeWav(tone(1.0, 8000, 0.7), 1, 8000) << QStringLiteral("sample rate 8000");
        QTest::newRow("too long") << makeWav(tone(2.6, 22050, 0.7)) << QStringLiteral("lasts 2.6");
        // 2.4 s stays under the time limit, but at 176400 bytes a second it takes 423360 bytes, so
        // only the size rule is broken.
        QTest::newRow("too big") << makeWav(tone(2.4, 44100, 0.7), 2, 44100)
                                 << QStringLiteral("bytes");
        QTest::newRow("silent") << makeWav(tone(1.0, 22050, 0.0)) << QStringLiteral("too quiet");
        QTest::newRow("too quiet") << makeWav(tone(1.0, 22050, 0.2)) << QStringLiteral("too quiet");
        QTest::newRow("full scale") << makeWav(tone(1.0, 22050, 1.0)) << QStringLiteral("too loud");
        std::vector<double> clickAtStart = tone(1.0, 22050, 0.7);
        // 0.5 is below the loudest allowed peak and far above the allowed end level, so just the
        // click rule fails.
        clickAtStart.front() = 0.5;
        QTest::newRow("click at the start") << makeWav(clickAtStart) << QStringLiteral("clicks");
        std::vector<double> clickAtEnd = tone(1.0, 22050, 0.7);
        // Negative, to show that the level ignores the sign.
        clickAtEnd.back() = -0.5;
        QTest::newRow("click at the end") << makeWav(clickAtEnd) << QStringLiteral("clicks");
    }
    // clang-format on
    void soundRules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        const QStringList problems = soundProblems(bytes);
        if (problem.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        } else {
            QVERIFY(!problems.isEmpty());
            QVERIFY2(problems.first().contains(problem), qPrintable(problems.join(u'\n')));
        }
    }

    // The reader measures what the limits are checked against.
    void wavReaderMeasures()
    {
        WavInfo info;
        const QByteArray stereo8 = makeWav(tone(0.5, 44100, 0.6), 2, 44100, 8);
        QCOMPARE(readWav(stereo8, info), QString());
        QCOMPARE(info.channels, 2);
        QCOMPARE(info.sampleRate, 44100);
        QCOMPARE(info.bitsPerSample, 8);
        // 22050 frames of 2 bytes are 44100 bytes, and at 88200 bytes a second that is exactly
        // 0.5.
        QCOMPARE(info.seconds, 0.5);
        // One 8-bit step is 1 / 128, about 0.008, so the tolerance has to be a little wider than
        // that.
        QVERIFY2(std::abs(info.peak - 0.6) < 0.01, qPrintable(QString::number(info.peak)));
        // The first sample is exactly silent. The last one comes from the sine of a rounded pi, so
        // it is only held to a small limit.
        QCOMPARE(info.firstLevel, 0.0);
        QVERIFY(info.lastLevel < 0.01);
    }
};

// The tests handle bytes and text only, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestDataFiles)
#include "test_data_files.moc"
