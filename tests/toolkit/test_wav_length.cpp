// A WAV file's playing time, read from its header: the data chunk as far as
// the file holds it, over the bytes a second of its format takes, whatever
// chunks stand before it (padded to an even size, as RIFF requires); nothing
// for a file that is no WAV this can measure.

#include "HostileFiles.h"
#include "WavWriter.h"
#include "toolkit/FileAccess.h"
#include "toolkit/WavLength.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <vector>

using wavwriter::Format;

namespace {

constexpr double kNone = -1; // no length

QByteArray Wav(double seconds, Format format = {}, const QByteArray& chunkBeforeData = {},
               std::optional<double> claimedSeconds = {})
{
    const auto frames = [&](double s) { return std::size_t(std::lround(s * format.rate)); };
    std::optional<quint32> claimed;
    if (claimedSeconds)
        claimed = quint32(frames(*claimedSeconds)) * wavwriter::frameBytes(format);
    return wavwriter::encode(std::vector<double>(frames(seconds), 0.0), format, chunkBeforeData, claimed);
}

QByteArray Chunk(const char* id, int size)
{
    return wavwriter::paddedChunk(id, size);
}

/// 22,050 Hz 16-bit, then a second format chunk of 1 Hz 8-bit: by the last
/// chunk the second of data would last 44,100 s.
QByteArray TwoFormats(double seconds)
{
    return Wav(seconds, {}, wavwriter::formatChunk({1, 1, 1, 8}));
}

QByteArray WriteTemporary(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("sound.wav"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return QFile::encodeName(path);
}

/// The format chunk grown by a two-byte extension (its size 18), as many
/// programs write it.
QByteArray WithFormatExtension(QByteArray wav)
{
    wav.insert(36, QByteArray(2, '\0'));
    qToLittleEndian(quint32(18), wav.data() + 16);
    qToLittleEndian(quint32(wav.size() - 8), wav.data() + 4);
    return wav;
}

/// The data chunk moved before the format chunk.
QByteArray DataFirst(const QByteArray& wav)
{
    const QByteArray format = wav.mid(12, 24);
    return wav.left(12) + wav.mid(36) + format;
}

} // namespace

class TestWavLength : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // clang-format off
    void lengthFromTheHeader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<double>("seconds");
        QTest::newRow("16-bit mono") << Wav(1.0) << 1.0;
        QTest::newRow("8-bit stereo") << Wav(0.4, {1, 2, 11025, 8}) << 0.4;
        QTest::newRow("16-bit stereo 44.1 kHz") << Wav(0.25, {1, 2, 44100, 16}) << 0.25;
        QTest::newRow("24-bit: measured, though not played") << Wav(1.0, {1, 1, 22050, 24}) << 1.0;
        QTest::newRow("chunk of even size before the data") << Wav(1.0, {}, Chunk("LIST", 4)) << 1.0;
        QTest::newRow("chunk of odd size before the data, padded") << Wav(1.0, {}, Chunk("LIST", 3)) << 1.0;
        QTest::newRow("two odd chunks before the data") << Wav(1.0, {}, Chunk("LIST", 5) + Chunk("fact", 1)) << 1.0;
        QTest::newRow("format chunk with an extension") << WithFormatExtension(Wav(1.0)) << 1.0;
        QTest::newRow("two format chunks: the first one counts") << TwoFormats(1.0) << 1.0;
        QTest::newRow("1 Hz, 20 bytes") << Wav(20.0, {1, 1, 1, 8}) << 20.0;
        QTest::newRow("file ends inside its data") << Wav(0.5, {}, {}, 2.0) << 0.5;
        QTest::newRow("empty data") << Wav(0.0) << 0.0;
        QTest::newRow("data before the format") << DataFirst(Wav(1.0)) << kNone;
        QTest::newRow("no data chunk") << Wav(1.0).left(36) << kNone;
        QTest::newRow("no channels") << Wav(1.0, {1, 0, 22050, 16}) << kNone;
        QTest::newRow("cut inside the format") << Wav(1.0).left(30) << kNone;
        QTest::newRow("RIFF, but no WAVE") << Wav(1.0).replace(8, 4, "AVI ") << kNone;
        QTest::newRow("no RIFF") << QByteArray("not a sound\n") << kNone;
        QTest::newRow("empty file") << QByteArray() << kNone;
    }
    // clang-format on
    void lengthFromTheHeader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(double, seconds);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sound.wav"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        const std::optional<toolkit::Seconds> length = toolkit::WavLength(QFile::encodeName(path).constData());

        if (seconds == kNone) {
            QVERIFY2(!length, qPrintable(QStringLiteral("%1 s").arg(length ? length->count() : 0)));
            return;
        }
        QVERIFY(length);
        QVERIFY2(std::abs(length->count() - seconds) < 1e-6, qPrintable(QString::number(length->count())));
    }

    // How long a play holds the window: the sound server reports the end
    // when it has played what it read (by the first format chunk); after
    // that the game waits on to the length it read, at most the output's
    // latency, never up to a length the header merely claims.
    // clang-format off
    void waitedLength_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<double>("endReported"); // seconds after the start
        QTest::addColumn<double>("held");
        QTest::newRow("end reported at the sound's length") << Wav(1.0) << 1.0 << 1.0;
        QTest::newRow("end reported before the last samples are heard") << Wav(1.0) << 0.8 << 1.0;
        QTest::newRow("end reported early: at most the latency more") << Wav(3.0) << 1.0 << 1.5;
        QTest::newRow("two format chunks") << TwoFormats(1.0) << 1.0 << 1.0;
        QTest::newRow("1 Hz, 20 bytes: a long sound plays whole") << Wav(20.0, {1, 1, 1, 8}) << 20.0 << 20.0;
        QTest::newRow("data claims more than the file holds") << Wav(0.5, {}, {}, 600.0) << 0.5 << 0.5;
        QTest::newRow("no length: not waited for") << Wav(1.0).left(36) << 1.0 << 1.0;
    }
    // clang-format on
    void waitedLength()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(double, endReported);
        QFETCH(double, held);
        QTemporaryDir dir;
        const QByteArray path = WriteTemporary(dir, bytes);
        QVERIFY(!path.isEmpty());

        const toolkit::Seconds wait =
            toolkit::WaitAfterEnd(toolkit::WavLength(path.constData()), toolkit::Seconds(endReported));

        QVERIFY2(std::abs(endReported + wait.count() - held) < 1e-6, qPrintable(QString::number(wait.count())));
    }

    void missingFileHasNoLength()
    {
        QTemporaryDir dir;
        QVERIFY(!toolkit::WavLength(QFile::encodeName(dir.filePath(QStringLiteral("missing.wav"))).constData()));
        QVERIFY(!toolkit::WavLength(QFile::encodeName(dir.path()).constData()));
    }

    // A file in place of a sound that no read may wait for or that is over
    // the bound has no length, at once, and is refused by the check made
    // before the sound library opens the file itself; so is a sound in a
    // folder removed since. A link to a real sound still plays.
    // clang-format off
    void hostileFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("outcome");
        const qint64 bound = qint64(toolkit::kMaxSoundFileBytes);
        QTest::newRow("FIFO without a writer") << "fifo" << qint64(0) << "no length, refused";
        QTest::newRow("link to /dev/zero") << "zero" << qint64(0) << "no length, refused";
        QTest::newRow("over the bound") << "sparse" << bound + 1 << "no length, refused";
        QTest::newRow("at the bound") << "sparse" << bound << "1 s, playable";
        QTest::newRow("link to a sound") << "link" << qint64(0) << "1 s, playable";
        QTest::newRow("folder removed") << "removed" << qint64(0) << "no length, refused";
    }
    // clang-format on
    void hostileFiles()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, size);
        QFETCH(QString, outcome);
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        const QByteArray sound = Wav(1.0);
        if (kind == QLatin1String("removed")) {
            QVERIFY(QDir().mkpath("gone"));
            QVERIFY(MakeHostileFile("gone/yaho.wav", "file", sound));
        } else {
            QVERIFY(MakeHostileFile("yaho.wav", kind, sound, size, "real.wav"));
        }
        const BoundedCall call = RunBounded(
            [&] {
                if (kind == QLatin1String("removed")
                    && (!QDir::setCurrent("gone") || !QDir(QDir::currentPath()).removeRecursively()))
                    return QStringLiteral("(not removed)");
                const std::optional<toolkit::Seconds> length = toolkit::WavLength("yaho.wav");
                const int refused = toolkit::fileaccess::CheckReadable("yaho.wav", toolkit::kMaxSoundFileBytes);
                return (length ? QStringLiteral("%1 s").arg(length->count()) : QStringLiteral("no length"))
                       + (refused ? QStringLiteral(", refused") : QStringLiteral(", playable"));
            },
            10);
        QCOMPARE(call.outcome, outcome);
        QVERIFY2(call.seconds < 5, qPrintable(QString::number(call.seconds)));
        QVERIFY2(call.peakGrowthKb < 4096, qPrintable(QString::number(call.peakGrowthKb)));
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
    }
};

QTEST_GUILESS_MAIN(TestWavLength)
#include "test_wav_length.moc"
