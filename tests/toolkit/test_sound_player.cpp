// The system sound player, against a real sound server with a null sink: it
// blocks for as long as a sound plays, looks a name up in the sound theme and
// then as a file, plays the theme's default sound when neither works, and
// holds nothing of the sound library between plays. What it does when the
// server fails is test_sound_server_failures.

#include "HostileFiles.h"
#include "SoundFixture.h"
#include "toolkit/CanberraPlayer.h"
#include "toolkit/SoundPlayer.h"
#include "toolkit/WavLength.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace soundfixture;
using toolkit::AnsiString;
using toolkit::SoundPlayer;

namespace {

// Lengths of the generated sounds, far enough apart that the time a play
// takes tells which of them was heard.
constexpr double kBellSeconds = 0.8;
constexpr double kThemeSoundSeconds = 1.0;
constexpr double kFileSeconds = 3.0;

// Slack for a shared, busy machine.
constexpr qint64 kSlackMs = 1500;

} // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT

private:
    QTemporaryDir root_;
    QString previousDirectory_;
    std::unique_ptr<SoundPlayer> player_;
    int contextsBetweenTests_ = 0;
    bool queuedEventHandled_ = false;

    QString Work() const { return root_.filePath(QStringLiteral("work")); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("PULSE_SERVER"),
                 "needs a private sound server: run it through ctest (tests/support/own-world.sh --sound-server)");
        QVERIFY(root_.isValid());

        QVERIFY(UseOwnSoundTheme(
            root_.filePath(QStringLiteral("share")), root_.filePath(QStringLiteral("empty")),
            {{"bell", kBellSeconds}, {"vorrel-chime", kThemeSoundSeconds}, {"sub/tone", kFileSeconds}}));

        QVERIFY(QDir().mkpath(Work()));
        previousDirectory_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(Work()));
        player_ = toolkit::CreateSystemSoundPlayer();
        // Connected from here on: one context for the whole run.
        QVERIFY(WriteFile(Work() + "/short.wav", MakeWav({}, 0.1)));
        player_->Play("short.wav");
        contextsBetweenTests_ = toolkit::CountCanberraUse().contextsLive;
        QCOMPARE(contextsBetweenTests_, 1);
    }

    // Nothing of the sound library outlives a play but the connection of a
    // player that is still there.
    void cleanup()
    {
        QTRY_COMPARE_WITH_TIMEOUT(toolkit::CountCanberraUse().contextsLive, contextsBetweenTests_, 10000);
        QCOMPARE(toolkit::CountCanberraUse().proplistsLive, 0);
    }

    void cleanupTestCase()
    {
        player_.reset();
        QTRY_COMPARE(toolkit::CountCanberraUse().contextsLive, 0);
        QDir::setCurrent(previousDirectory_);
    }

    // clang-format off
    void playsWavToItsEnd_data()
    {
        QTest::addColumn<QByteArray>("wav");
        QTest::addColumn<double>("seconds");
        QTest::newRow("16-bit mono 22.05 kHz") << MakeWav({}, 1.0) << 1.0;
        QTest::newRow("16-bit stereo 44.1 kHz") << MakeWav({1, 2, 44100, 16}, 1.0) << 1.0;
        QTest::newRow("8-bit mono 11.025 kHz") << MakeWav({1, 1, 11025, 8}, 1.0) << 1.0;
        QTest::newRow("file ends inside its data") << MakeWav({}, 1.0, 10.0) << 1.0;
        QTest::newRow("chunk of even size before the data")
            << MakeWav({}, 1.0, {}, wavwriter::paddedChunk("LIST", 4)) << 1.0;
        // The server plays by the first format chunk; by the second, 1 Hz
        // 8-bit, the file would last 44,100 s.
        QTest::newRow("two format chunks") << MakeWav({}, 1.0, {}, wavwriter::formatChunk({1, 1, 1, 8})) << 1.0;
        // A genuine long sound holds the window as long as it plays. (At 1 Hz
        // the server's resampler keeps the last 8 samples back and drops
        // them at the end: 20 bytes play for 12 s, and hold for 12.5.)
        QTest::newRow("100 Hz 8-bit, 10 s") << MakeWav({1, 1, 100, 8}, 10.0) << 10.0;
    }
    // clang-format on

    void playsWavToItsEnd()
    {
        QFETCH(QByteArray, wav);
        QFETCH(double, seconds);
        QVERIFY(WriteFile(Work() + "/sound.wav", wav));
        queuedEventHandled_ = false;
        QTimer::singleShot(0, this, [this] { queuedEventHandled_ = true; });

        const qint64 ms = MillisecondsToPlay(*player_, "sound.wav");

        // Not a moment before the sound's own length: the last samples are
        // still being heard when the server reports the end.
        QVERIFY2(ms >= seconds * 1000 && ms < seconds * 1000 + 3000, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
        QVERIFY2(!queuedEventHandled_, "events were handled while the sound played");
        QTRY_VERIFY(queuedEventHandled_);
    }

    // clang-format off
    void looksUpThemeSoundsBeforeFiles_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("fileOfThatName");
        QTest::addColumn<double>("expectedSeconds");
        QTest::newRow("theme sound") << QByteArray("vorrel-chime") << false << kThemeSoundSeconds;
        QTest::newRow("theme sound wins over a file")
            << QByteArray("vorrel-chime") << true << kThemeSoundSeconds;
        // The theme holds stereo/sub/tone.wav; a name with "/" is only a file
        // name, and there is no such file.
        QTest::newRow("name with / is no theme name")
            << QByteArray("sub/tone") << false << kBellSeconds;
    }
    // clang-format on

    void looksUpThemeSoundsBeforeFiles()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, fileOfThatName);
        QFETCH(double, expectedSeconds);
        const QString path = Work() + "/" + QString::fromLatin1(name);
        QFile::remove(path);
        if (fileOfThatName)
            QVERIFY(WriteFile(path, MakeWav({}, kFileSeconds)));

        const qint64 ms = MillisecondsToPlay(*player_, name.toStdString());

        QVERIFY2(ms >= expectedSeconds * 1000 - 200 && ms < expectedSeconds * 1000 + 1500,
                 qPrintable(QStringLiteral("took %1 ms").arg(ms)));
    }

    // clang-format off
    void fallsBackToDefaultSound_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing file") << false << QByteArray();
        QTest::newRow("empty file") << true << QByteArray();
        QTest::newRow("text file") << true << QByteArray("not a sound\n");
        QTest::newRow("header cut short") << true << MakeWav({}, 1.0).left(20);
        QTest::newRow("24-bit samples") << true << MakeWav({1, 1, 22050, 24}, 1.0);
        QTest::newRow("float samples") << true << MakeWav({3, 1, 22050, 32}, 1.0);
        // The sound library's own reader skips a chunk by its size without
        // the pad byte RIFF puts after an odd one, and refuses the file.
        QTest::newRow("chunk of odd size before the data, padded")
            << true << MakeWav({}, 1.0, {}, wavwriter::paddedChunk("LIST", 3));
        // Its reader takes no format chunk but one of 16 bytes.
        QTest::newRow("format chunk with an extension") << true << [] {
            QByteArray wav = MakeWav({}, 1.0);
            wav.insert(36, QByteArray(2, '\0'));
            qToLittleEndian(quint32(18), wav.data() + 16);
            qToLittleEndian(quint32(wav.size() - 8), wav.data() + 4);
            return wav;
        }();
    }
    // clang-format on

    void fallsBackToDefaultSound()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        const QString path = Work() + "/broken.wav";
        QFile::remove(path);
        if (exists)
            QVERIFY(WriteFile(path, content));

        const qint64 ms = MillisecondsToPlay(*player_, "broken.wav");

        QVERIFY2(ms >= kBellSeconds * 1000 - 200 && ms < kBellSeconds * 1000 + 1500,
                 qPrintable(QStringLiteral("took %1 ms").arg(ms)));
    }

    // A file that is no regular file or is over the bound never reaches the
    // sound library, which would wait on a FIFO for ever or play a huge file
    // to its end: the bell sounds in its place at once.
    // clang-format off
    void hostileFilesFallBackToDefaultSound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("size");
        QTest::newRow("FIFO without a writer") << "fifo" << qint64(0);
        QTest::newRow("link to /dev/zero") << "zero" << qint64(0);
        QTest::newRow("over the bound") << "sparse" << qint64(toolkit::kMaxSoundFileBytes) + 1;
    }
    // clang-format on
    void hostileFilesFallBackToDefaultSound()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, size);
        const QByteArray path = QFile::encodeName(Work() + "/hostile.wav");
        // Over the bound, a sound that would play for minutes.
        QVERIFY(MakeHostileFile(path, kind, MakeWav({}, 0.1, 600), size));

        const qint64 ms = MillisecondsToPlay(*player_, "hostile.wav");

        QFile::remove(QFile::decodeName(path));
        QVERIFY2(ms >= kBellSeconds * 1000 - 200 && ms < kBellSeconds * 1000 + 1500,
                 qPrintable(QStringLiteral("took %1 ms").arg(ms)));
    }

    void silentWithoutDefaultSound()
    {
        const QByteArray empty = QFile::encodeName(root_.filePath(QStringLiteral("empty")));
        EnvironmentOverride dataHome("XDG_DATA_HOME", empty);
        EnvironmentOverride dataDirs("XDG_DATA_DIRS", empty);
        const auto player = toolkit::CreateSystemSoundPlayer();

        const qint64 ms = MillisecondsToPlay(*player, "missing.wav");

        QVERIFY2(ms < 1000, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
    }

    // A file in a working folder whose name is no valid UTF-8 plays itself,
    // not the default sound.
    void playsFileInFolderNamedInLatin1()
    {
        const QByteArray folder = QFile::encodeName(Work()) + "/zo\xeb";
        QVERIFY(::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST);
        QVERIFY(::chdir(folder.constData()) == 0);
        const auto back = qScopeGuard([this, folder] {
            QDir::setCurrent(Work());
            // Qt cannot remove what it cannot name.
            ::unlink(folder + "/tone.wav");
            ::rmdir(folder.constData());
        });
        QFile file(QStringLiteral("tone.wav")); // relative: Qt cannot name the folder
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(MakeWav({}, kFileSeconds)) > 0);
        file.close();

        const qint64 ms = MillisecondsToPlay(*player_, "tone.wav");

        QVERIFY2(ms >= kFileSeconds * 1000 && ms < kFileSeconds * 1000 + kSlackMs,
                 qPrintable(QStringLiteral("took %1 ms").arg(ms)));
    }

    void playSoundUsesInstalledPlayer()
    {
        struct Recorder : SoundPlayer {
            std::vector<AnsiString>* played;
            explicit Recorder(std::vector<AnsiString>* into) : played(into) {}
            void Play(const AnsiString& name) override { played->push_back(name); }
        };
        std::vector<AnsiString> played;
        auto previous = toolkit::SetSoundPlayer(std::make_unique<Recorder>(&played));

        toolkit::PlaySound("Applause.wav");
        toolkit::PlaySound("\xE9\xE9n.wav");

        const auto recorder = toolkit::SetSoundPlayer(std::move(previous));
        QVERIFY(dynamic_cast<Recorder*>(recorder.get()));
        QCOMPARE(played, (std::vector<AnsiString>{"Applause.wav", "\xE9\xE9n.wav"}));
    }
};

QTEST_GUILESS_MAIN(TestSoundPlayer)
#include "test_sound_player.moc"
