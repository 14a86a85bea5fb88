// The system sound player, against a real sound server with a null sink: it
// blocks for as long as a sound plays, looks a name up in the sound theme and
// then as a file, plays the theme's default sound when neither works, and
// never fails or hangs, not even without a sound server or with one that
// stops answering, and it finds a server that comes later.

#include "WavWriter.h"
#include "toolkit/CanberraPlayer.h"
#include "toolkit/SoundPlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using toolkit::AnsiString;
using toolkit::SoundPlayer;

namespace {

/// A WAV file holding `seconds` of silence; its data chunk claims
/// `claimedSeconds` when given (a file that ends early).
QByteArray MakeWav(wavwriter::Format format, double seconds, std::optional<double> claimedSeconds = {})
{
    const auto frames = [&](double s) { return std::size_t(std::lround(s * format.rate)); };
    std::optional<quint32> claimedBytes;
    if (claimedSeconds)
        claimedBytes = quint32(frames(*claimedSeconds)) * wavwriter::frameBytes(format);
    return wavwriter::encode(std::vector<double>(frames(seconds), 0.0), format, {}, claimedBytes);
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

/// Sets an environment variable for one scope.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const QByteArray& value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentOverride()
    {
        if (wasSet_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool wasSet_;
    QByteArray old_;
};

/// A sound server of the test's own, to stop, kill and start again: the
/// shared one serves other tests at the same time.
class PrivateServer {
public:
    explicit PrivateServer(const QString& dir) : dir_(dir) {}
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;
    ~PrivateServer()
    {
        Signal(SIGCONT);
        Script("stop");
    }

    bool Start()
    {
        if (!Script("start"))
            return false;
        QFile pidFile(dir_ + "/server.pid");
        pid_ = pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toInt() : 0;
        return pid_ > 0;
    }
    void Signal(int signal) const
    {
        if (pid_ > 0)
            ::kill(pid_, signal);
    }
    QByteArray Address() const { return "unix:" + QFile::encodeName(dir_ + "/native"); }

private:
    bool Script(const char* command) const
    {
        QProcess script;
        script.setStandardOutputFile(QProcess::nullDevice());
        script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        script.start(QStringLiteral("bash"), {QStringLiteral(VORREL_SOUND_SERVER_SCRIPT), command, dir_});
        return script.waitForFinished(60000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    }

    QString dir_;
    pid_t pid_ = 0;
};

int ThreadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

qint64 MillisecondsToPlay(SoundPlayer& player, const AnsiString& name)
{
    QElapsedTimer timer;
    timer.start();
    player.Play(name);
    return timer.elapsed();
}

// Lengths of the generated sounds, far enough apart that the time a play
// takes tells which of them was heard.
constexpr double kBellSeconds = 0.8;
constexpr double kThemeSoundSeconds = 1.0;
constexpr double kFileSeconds = 3.0;

// The sound played against a server that stops answering, and what the player
// may hold the caller for it: its length and a 2 s margin.
constexpr double kStallSoundSeconds = 1.0;
constexpr qint64 kStallBoundMs = 3000;
// Slack for a shared, busy machine.
constexpr qint64 kSlackMs = 1500;
constexpr std::chrono::milliseconds kShortRetry{100};

} // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT

private:
    QTemporaryDir root_;
    QString previousDirectory_;
    std::unique_ptr<SoundPlayer> player_;
    bool queuedEventHandled_ = false;

    QString Work() const { return root_.filePath(QStringLiteral("work")); }

private slots:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("PULSE_SERVER"),
                 "needs the private sound server: run through ctest (fixture sound_server)");
        QVERIFY(root_.isValid());

        // A sound theme of our own, so the tests neither depend on the theme
        // installed nor mistake one of its sounds for ours.
        const QString theme = root_.filePath(QStringLiteral("share/sounds/freedesktop/"));
        QVERIFY(WriteFile(theme + "index.theme",
                          "[Sound Theme]\nName=Test\nDirectories=stereo\n"
                          "\n[stereo]\nOutputProfile=stereo\n"));
        QVERIFY(WriteFile(theme + "stereo/bell.wav", MakeWav({}, kBellSeconds)));
        QVERIFY(WriteFile(theme + "stereo/vorrel-chime.wav", MakeWav({}, kThemeSoundSeconds)));
        QVERIFY(WriteFile(theme + "stereo/sub/tone.wav", MakeWav({}, kFileSeconds)));
        QVERIFY(QDir().mkpath(root_.filePath(QStringLiteral("empty"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root_.filePath(QStringLiteral("share"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(root_.filePath(QStringLiteral("empty"))));

        QVERIFY(QDir().mkpath(Work()));
        previousDirectory_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(Work()));
        player_ = toolkit::CreateSystemSoundPlayer();
    }

    void cleanupTestCase()
    {
        player_.reset();
        QDir::setCurrent(previousDirectory_);
    }

    // clang-format off
    void playsWavToItsEnd_data()
    {
        QTest::addColumn<QByteArray>("wav");
        QTest::newRow("16-bit mono 22.05 kHz") << MakeWav({}, 1.0);
        QTest::newRow("16-bit stereo 44.1 kHz") << MakeWav({1, 2, 44100, 16}, 1.0);
        QTest::newRow("8-bit mono 11.025 kHz") << MakeWav({1, 1, 11025, 8}, 1.0);
        QTest::newRow("file ends inside its data") << MakeWav({}, 1.0, 10.0);
    }
    // clang-format on

    void playsWavToItsEnd()
    {
        QFETCH(QByteArray, wav);
        QVERIFY(WriteFile(Work() + "/sound.wav", wav));
        queuedEventHandled_ = false;
        QTimer::singleShot(0, this, [this] { queuedEventHandled_ = true; });

        const qint64 ms = MillisecondsToPlay(*player_, "sound.wav");

        // Not a moment before the sound's own length: the last samples are
        // still being heard when the server reports the end.
        QVERIFY2(ms >= 1000 && ms < 4000, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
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

    void silentWithoutDefaultSound()
    {
        const QByteArray empty = QFile::encodeName(root_.filePath(QStringLiteral("empty")));
        EnvironmentOverride dataHome("XDG_DATA_HOME", empty);
        EnvironmentOverride dataDirs("XDG_DATA_DIRS", empty);
        const auto player = toolkit::CreateSystemSoundPlayer();

        const qint64 ms = MillisecondsToPlay(*player, "missing.wav");

        QVERIFY2(ms < 1000, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
    }

    // clang-format off
    void returnsAtOnceWithoutSoundServer_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("playable file") << QByteArray("sound.wav");
        QTest::newRow("missing file") << QByteArray("missing.wav");
    }
    // clang-format on

    void returnsAtOnceWithoutSoundServer()
    {
        QFETCH(QByteArray, name);
        QVERIFY(WriteFile(Work() + "/sound.wav", MakeWav({}, 1.0)));
        const QString socket = root_.filePath(QStringLiteral("no-such-socket"));
        EnvironmentOverride server("PULSE_SERVER", "unix:" + QFile::encodeName(socket));
        const auto player = toolkit::CreateSystemSoundPlayer();

        QElapsedTimer timer;
        timer.start();
        player->Play(name.toStdString());
        player->Play(name.toStdString());

        const qint64 ms = timer.elapsed();
        QVERIFY2(ms < 2000, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
    }

    // clang-format off
    void stalledServerHoldsNoLongerThanTheBound_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("connected"); // a play went through before the signal
        QTest::addColumn<bool>("duringPlay"); // the signal comes while a sound plays
        QTest::newRow("stops before the connection") << SIGSTOP << false << false;
        QTest::newRow("stops between plays") << SIGSTOP << true << false;
        QTest::newRow("stops during a play") << SIGSTOP << true << true;
        QTest::newRow("dies during a play") << SIGKILL << true << true;
    }
    // clang-format on

    void stalledServerHoldsNoLongerThanTheBound()
    {
        QFETCH(int, signal);
        QFETCH(bool, connected);
        QFETCH(bool, duringPlay);
        PrivateServer server(root_.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
        QVERIFY(server.Start());
        EnvironmentOverride address("PULSE_SERVER", server.Address());
        QVERIFY(WriteFile(Work() + "/sound.wav", MakeWav({}, kStallSoundSeconds)));
        const int idleThreads = ThreadCount();
        auto player = toolkit::CreateCanberraSoundPlayer(kShortRetry);
        // A second player, connected and idle when the server stops.
        auto idlePlayer = toolkit::CreateCanberraSoundPlayer(kShortRetry);
        QVERIFY(MillisecondsToPlay(*idlePlayer, "sound.wav") >= kStallSoundSeconds * 1000);
        if (connected)
            QVERIFY(MillisecondsToPlay(*player, "sound.wav") >= kStallSoundSeconds * 1000);
        const int threads = ThreadCount();

        std::thread signaller;
        if (duringPlay)
            signaller = std::thread([&server, signal] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                server.Signal(signal);
            });
        else
            server.Signal(signal);
        qint64 ms = MillisecondsToPlay(*player, "sound.wav");
        if (signaller.joinable())
            signaller.join();
        QVERIFY2(ms < kStallBoundMs + kSlackMs, qPrintable(QStringLiteral("took %1 ms").arg(ms)));

        // Plays after the retry interval do not pile stalls up: each is
        // bounded, the hanging call is not joined by new ones, and together
        // they hold the caller no longer than one stall more.
        QElapsedTimer all;
        all.start();
        for (int i = 0; i < 10; ++i) {
            QThread::msleep(2 * kShortRetry.count());
            ms = MillisecondsToPlay(*player, "sound.wav");
            QVERIFY2(ms < kStallBoundMs + kSlackMs, qPrintable(QStringLiteral("play %1 took %2 ms").arg(i).arg(ms)));
        }
        const qint64 playing = all.elapsed() - 10 * 2 * kShortRetry.count();
        QVERIFY2(playing < kStallBoundMs + kSlackMs, qPrintable(QStringLiteral("ten plays took %1 ms").arg(playing)));
        QVERIFY2(ThreadCount() <= threads + 2,
                 qPrintable(QStringLiteral("%1 threads, %2 before the stall").arg(ThreadCount()).arg(threads)));

        // Dropping a player never waits on the server: neither one whose
        // connection is idle nor one whose call hangs.
        auto hungPlayer = toolkit::CreateCanberraSoundPlayer(kShortRetry);
        if (signal == SIGSTOP)
            MillisecondsToPlay(*hungPlayer, "sound.wav");
        for (auto* dropped : {&idlePlayer, &hungPlayer}) {
            QElapsedTimer dropping;
            dropping.start();
            dropped->reset();
            QVERIFY2(dropping.elapsed() < 1000, qPrintable(QStringLiteral("took %1 ms").arg(dropping.elapsed())));
        }

        // The server answers again (or comes back): once the calls it held
        // have returned, the next sound plays to its end.
        if (signal == SIGSTOP)
            server.Signal(SIGCONT);
        else
            QVERIFY(server.Start());
        QTRY_VERIFY_WITH_TIMEOUT(ThreadCount() <= idleThreads, 10000);
        QThread::msleep(2 * kShortRetry.count());
        ms = MillisecondsToPlay(*player, "sound.wav");
        QVERIFY2(ms >= kStallSoundSeconds * 1000 && ms < kStallBoundMs + kSlackMs,
                 qPrintable(QStringLiteral("took %1 ms").arg(ms)));
    }

    // Started without a sound server; a server that comes up later and has
    // been there for five seconds is used by the next sound.
    void usesServerThatComesLater()
    {
        PrivateServer server(root_.filePath(QStringLiteral("late")));
        EnvironmentOverride address("PULSE_SERVER", server.Address());
        QVERIFY(WriteFile(Work() + "/sound.wav", MakeWav({}, kStallSoundSeconds)));
        const auto player = toolkit::CreateSystemSoundPlayer();
        qint64 ms = MillisecondsToPlay(*player, "sound.wav");
        QVERIFY2(ms < 1000, qPrintable(QStringLiteral("took %1 ms").arg(ms)));

        QVERIFY(server.Start());
        QThread::sleep(5);
        ms = MillisecondsToPlay(*player, "sound.wav");
        QVERIFY2(ms >= kStallSoundSeconds * 1000 && ms < kStallBoundMs + kSlackMs,
                 qPrintable(QStringLiteral("took %1 ms").arg(ms)));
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
