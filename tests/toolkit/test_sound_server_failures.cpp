// The system sound player when the sound server fails, against servers of
// the test's own that are stopped, killed, restarted and started late. After
// a failure of the server (not there, a broken connection, a sound of known
// length that has not ended by its bound) the player lets the connection go,
// leaves the server alone for its retry interval and then tries it again; a
// sound holds the caller at most its length and a 2 s margin, 3 s and the
// margin when its length is not known, and a sound of unknown length that
// runs longer is cut off but keeps its connection.

#include "SoundFixture.h"
#include "TestFiles.h"
#include "toolkit/CanberraPlayer.h"
#include "toolkit/SoundPlayer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

using namespace soundfixture;
using toolkit::CanberraUse;
using toolkit::CountCanberraUse;
using toolkit::SoundPlayer;

namespace {

const QString kScript = PathFromEnvironment("VORREL_SOUND_SERVER_SCRIPT");

// The sound the tests play, and what the player may hold the caller for it:
// its length and a 2 s margin. A theme sound's length is not known: 3 s and
// the margin.
constexpr double kSoundSeconds = 1.0;
constexpr qint64 kSoundMs = 1000;
constexpr qint64 kStallBoundMs = 3000;
constexpr qint64 kUnknownBoundMs = 5000;
constexpr double kLongThemeSoundSeconds = 8.0;
// Slack for a shared, busy machine.
constexpr qint64 kSlackMs = 1500;
// A bound is a bound: the player never gives up on a sound before it (give
// or take the timers' granularity).
constexpr qint64 kEarlyMs = 100;
constexpr std::chrono::milliseconds kShortRetry{100};
// Long enough that a play right after a failure comes well inside it.
constexpr std::chrono::milliseconds kInterval{1500};
// The interval of the player the application installs, and how far the tests
// keep from its ends on a busy machine.
constexpr std::chrono::milliseconds kShippedInterval{3000};
constexpr std::chrono::milliseconds kIntervalMargin{600};

using Clock = std::chrono::steady_clock;

/// Whether a wake-up meant for `at` came close enough to it for a play inside
/// an interval to be inside it still; a machine too busy for that is told.
bool InTime(Clock::time_point at)
{
    if (Clock::now() < at + kIntervalMargin / 2)
        return true;
    qWarning("woken %lld ms late: a play inside the interval is left out",
             static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - at).count()));
    return false;
}

void SleepOut(std::chrono::milliseconds interval)
{
    QThread::msleep(static_cast<unsigned long>(interval.count() + 300));
}

} // namespace

class TestSoundServerFailures : public QObject {
    Q_OBJECT

private:
    QTemporaryDir root_;
    QString previousDirectory_;

    QString Work() const { return root_.filePath(QStringLiteral("work")); }
    QString Dir(QString name) const { return root_.filePath(name.replace(' ', '-').replace(',', "")); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(root_.isValid());
        QVERIFY(UseOwnSoundTheme(
            root_.filePath(QStringLiteral("share")), root_.filePath(QStringLiteral("empty")),
            {{"bell", 0.8}, {"vorrel-chime", kSoundSeconds}, {"vorrel-long", kLongThemeSoundSeconds}}));
        QVERIFY(QDir().mkpath(Work()));
        previousDirectory_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(Work()));
        QVERIFY(WriteFile(Work() + "/sound.wav", MakeWav({}, kSoundSeconds)));
    }

    void cleanupTestCase() { QDir::setCurrent(previousDirectory_); }

    // Once the players are gone and the servers answer or are gone too,
    // nothing of the sound library is left: no connection (also none that
    // was let go of while a call hung) and no property list.
    void cleanup()
    {
        QTRY_COMPARE_WITH_TIMEOUT(CountCanberraUse().contextsLive, 0, 10000);
        QCOMPARE(CountCanberraUse().proplistsLive, 0);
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

    // The player the application installs, without a server: one failed
    // connection, then none for 3 s, however many sounds are asked for
    // meanwhile and each returning at once; then one more try.
    void shippedPlayerLeavesAnUnreachableServerAloneForItsInterval()
    {
        const QString socket = root_.filePath(QStringLiteral("no-such-socket"));
        EnvironmentOverride server("PULSE_SERVER", "unix:" + QFile::encodeName(socket));
        const auto player = toolkit::CreateSystemSoundPlayer();
        const int made = CountCanberraUse().contextsMade;

        const Clock::time_point asked = Clock::now();
        QVERIFY(MillisecondsToPlay(*player, "sound.wav") < kSoundMs);
        const Clock::time_point failed = Clock::now();
        QCOMPARE(CountCanberraUse().contextsMade, made + 1);
        // The failure came between `asked` and `failed`; inside the interval
        // however it is counted.
        for (const auto at : {asked, asked + kShippedInterval / 2, asked + kShippedInterval - kIntervalMargin}) {
            std::this_thread::sleep_until(at);
            if (!InTime(at))
                continue;
            QVERIFY(MillisecondsToPlay(*player, "sound.wav") < kSoundMs);
            QCOMPARE(CountCanberraUse().contextsMade, made + 1);
        }
        std::this_thread::sleep_until(failed + kShippedInterval + kIntervalMargin);
        QVERIFY(MillisecondsToPlay(*player, "sound.wav") < kSoundMs);
        QCOMPARE(CountCanberraUse().contextsMade, made + 2);
    }

    // The player the application installs, against a server that stops
    // answering. Ending it with an idle connection returns at once, and its
    // connection is closed by then (the end waits for that). A sound that
    // finds the server stopped is given up at its bound; while the call hangs
    // no sound tries the server, and once the server answers again it is left
    // alone for 3 s after the failure, then tried again and used.
    void shippedPlayerAgainstAStalledServer()
    {
        PrivateServer server(kScript, Dir(QStringLiteral("shipped stalled")));
        QVERIFY(server.Start());
        EnvironmentOverride address("PULSE_SERVER", server.Address());
        QVERIFY(WriteFile(Work() + "/sound.wav", MakeWav({}, kSoundSeconds)));
        const CanberraUse before = CountCanberraUse();

        for (const bool stopped : {false, true}) {
            auto idle = toolkit::CreateSystemSoundPlayer();
            QVERIFY(MillisecondsToPlay(*idle, "sound.wav") >= kSoundMs);
            QCOMPARE(CountCanberraUse().contextsLive, before.contextsLive + 1);
            if (stopped)
                server.Signal(SIGSTOP);
            QElapsedTimer ending;
            ending.start();
            idle.reset();
            QVERIFY2(ending.elapsed() < 1000, qPrintable(QStringLiteral("took %1 ms").arg(ending.elapsed())));
            QCOMPARE(CountCanberraUse().contextsLive, before.contextsLive);
        }

        const auto player = toolkit::CreateSystemSoundPlayer();
        const int made = CountCanberraUse().contextsMade;
        const Clock::time_point asked = Clock::now();
        qint64 ms = MillisecondsToPlay(*player, "sound.wav");
        const Clock::time_point failed = Clock::now();
        QVERIFY2(ms >= kStallBoundMs - kEarlyMs && ms < kStallBoundMs + kSlackMs,
                 qPrintable(QStringLiteral("took %1 ms").arg(ms)));
        QCOMPARE(CountCanberraUse().contextsMade, made + 1);
        QVERIFY(MillisecondsToPlay(*player, "sound.wav") < kSoundMs);
        QCOMPARE(CountCanberraUse().contextsMade, made + 1);

        // The connection given up on closes once its call returns.
        server.Signal(SIGCONT);
        QTRY_COMPARE_WITH_TIMEOUT(CountCanberraUse().contextsLive, before.contextsLive, 10000);
        // The failure came at the bound, 3 s after `asked`, and at most at `failed`.
        const Clock::time_point bound = asked + std::chrono::milliseconds(kStallBoundMs - kEarlyMs);
        std::this_thread::sleep_until(bound + kShippedInterval - kIntervalMargin);
        if (InTime(bound + kShippedInterval - kIntervalMargin)) {
            QVERIFY(MillisecondsToPlay(*player, "sound.wav") < kSoundMs);
            QCOMPARE(CountCanberraUse().contextsMade, made + 1);
        }
        std::this_thread::sleep_until(failed + kShippedInterval + kIntervalMargin);
        ms = MillisecondsToPlay(*player, "sound.wav");
        QVERIFY2(ms >= kSoundMs && ms < kStallBoundMs + kSlackMs, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
        QCOMPARE(CountCanberraUse().contextsMade, made + 2);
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
        PrivateServer server(kScript, Dir(QString::fromLatin1(QTest::currentDataTag())));
        QVERIFY(server.Start());
        EnvironmentOverride address("PULSE_SERVER", server.Address());
        QVERIFY(WriteFile(Work() + "/sound.wav", MakeWav({}, kSoundSeconds)));
        const int idleThreads = ThreadCount();
        auto player = toolkit::CreateCanberraSoundPlayer(kShortRetry);
        // A second player, connected and idle when the server stops.
        auto idlePlayer = toolkit::CreateCanberraSoundPlayer(kShortRetry);
        QVERIFY(MillisecondsToPlay(*idlePlayer, "sound.wav") >= kSoundMs);
        if (connected)
            QVERIFY(MillisecondsToPlay(*player, "sound.wav") >= kSoundMs);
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
        QVERIFY2(ms >= kSoundMs && ms < kStallBoundMs + kSlackMs, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
    }

    // Started without a sound server; a server that comes up later and has
    // been there for five seconds is used by the next sound.
    void usesServerThatComesLater()
    {
        PrivateServer server(kScript, Dir(QStringLiteral("late")));
        EnvironmentOverride address("PULSE_SERVER", server.Address());
        QVERIFY(WriteFile(Work() + "/sound.wav", MakeWav({}, kSoundSeconds)));
        const auto player = toolkit::CreateSystemSoundPlayer();
        qint64 ms = MillisecondsToPlay(*player, "sound.wav");
        QVERIFY2(ms < 1000, qPrintable(QStringLiteral("took %1 ms").arg(ms)));

        QVERIFY(server.Start());
        QThread::sleep(5);
        ms = MillisecondsToPlay(*player, "sound.wav");
        QVERIFY2(ms >= kSoundMs && ms < kStallBoundMs + kSlackMs, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
    }

    // No server: the first play tries to connect, and plays within the
    // interval after that failure cost nothing, as they try nothing. After
    // the interval the server (come meanwhile) is tried again and used.
    void leavesTheServerAloneForTheIntervalThenTriesAgain()
    {
        PrivateServer server(kScript, Dir(QStringLiteral("comes later")));
        EnvironmentOverride address("PULSE_SERVER", server.Address());
        const int idleThreads = ThreadCount();
        const auto player = toolkit::CreateCanberraSoundPlayer(kInterval);
        const CanberraUse before = CountCanberraUse();

        QVERIFY(MillisecondsToPlay(*player, "sound.wav") < kSoundMs);
        QCOMPARE(CountCanberraUse().contextsMade, before.contextsMade + 1);
        // Its connection's thread has ended too: nothing hangs that could
        // hold the next try back.
        QTRY_VERIFY(ThreadCount() <= idleThreads);
        QVERIFY(MillisecondsToPlay(*player, "sound.wav") < kSoundMs);
        QCOMPARE(CountCanberraUse().contextsMade, before.contextsMade + 1);

        QVERIFY(server.Start());
        SleepOut(kInterval);
        const qint64 ms = MillisecondsToPlay(*player, "sound.wav");
        QVERIFY2(ms >= kSoundMs && ms < kStallBoundMs + kSlackMs, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
        QCOMPARE(CountCanberraUse().contextsMade, before.contextsMade + 2);
    }

    // A server that drops its connection (restarted, as a desktop may do)
    // leaves it broken for good: the next play finds it so, hears nothing and
    // lets it go; the server is left alone for the interval, and then a new
    // connection plays the sound.
    void replacesAConnectionTheServerDropped()
    {
        PrivateServer server(kScript, Dir(QStringLiteral("restarted")));
        QVERIFY(server.Start());
        EnvironmentOverride address("PULSE_SERVER", server.Address());
        const int idleThreads = ThreadCount();
        const auto player = toolkit::CreateCanberraSoundPlayer(kInterval);
        const CanberraUse before = CountCanberraUse();
        QVERIFY(MillisecondsToPlay(*player, "sound.wav") >= kSoundMs);
        QVERIFY(server.Stop());
        QVERIFY(server.Start());

        qint64 ms = MillisecondsToPlay(*player, "sound.wav");
        QVERIFY2(ms < kSoundMs, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
        QTRY_COMPARE(CountCanberraUse().contextsLive, before.contextsLive);
        QTRY_VERIFY(ThreadCount() <= idleThreads);
        QVERIFY(MillisecondsToPlay(*player, "sound.wav") < kSoundMs);
        QCOMPARE(CountCanberraUse().contextsMade, before.contextsMade + 1);

        SleepOut(kInterval);
        ms = MillisecondsToPlay(*player, "sound.wav");
        QVERIFY2(ms >= kSoundMs && ms < kStallBoundMs + kSlackMs, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
        QCOMPARE(CountCanberraUse().contextsMade, before.contextsMade + 2);
    }

    // A server that stops answering or dies while a sound plays. The sound
    // holds the caller until its bound (its length and the margin, or the
    // margin and 3 s when its length is not known) and not a moment less, or
    // until the server is gone. Which connections are let go: every one whose
    // server died, and one whose sound of known length overran (its server has
    // stopped answering); one whose sound has no known length may just be
    // playing a long sound and is kept. Once the server answers again, a
    // connection that was let go is replaced after the interval.
    // clang-format off
    void boundAndConnectionOfASoundTheServerFails_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<qint64>("minMs");
        QTest::addColumn<qint64>("maxMs");
        QTest::addColumn<bool>("letGo");
        QTest::newRow("known length, server stops") << SIGSTOP << QByteArray("sound.wav")
            << kStallBoundMs - kEarlyMs << kStallBoundMs + kSlackMs << true;
        QTest::newRow("unknown length, server stops") << SIGSTOP << QByteArray("vorrel-chime")
            << kUnknownBoundMs - kEarlyMs << kUnknownBoundMs + kSlackMs << false;
        QTest::newRow("known length, server dies") << SIGKILL << QByteArray("sound.wav")
            << qint64(0) << kSoundMs + kSlackMs << true;
        QTest::newRow("unknown length, server dies") << SIGKILL << QByteArray("vorrel-chime")
            << qint64(0) << kSoundMs + kSlackMs << true;
    }
    // clang-format on
    void boundAndConnectionOfASoundTheServerFails()
    {
        QFETCH(int, signal);
        QFETCH(QByteArray, name);
        QFETCH(qint64, minMs);
        QFETCH(qint64, maxMs);
        QFETCH(bool, letGo);
        PrivateServer server(kScript, Dir(QString::fromLatin1(QTest::currentDataTag())));
        QVERIFY(server.Start());
        EnvironmentOverride address("PULSE_SERVER", server.Address());
        const auto player = toolkit::CreateCanberraSoundPlayer(kInterval);
        const CanberraUse before = CountCanberraUse();
        QVERIFY(MillisecondsToPlay(*player, "sound.wav") >= kSoundMs);

        std::thread signaller([&server, signal] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            server.Signal(signal);
        });
        qint64 ms = MillisecondsToPlay(*player, name.toStdString());
        signaller.join();
        QVERIFY2(ms >= minMs && ms < maxMs, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
        if (letGo)
            QTRY_COMPARE(CountCanberraUse().contextsLive, before.contextsLive);
        else
            QCOMPARE(CountCanberraUse().contextsLive, before.contextsLive + 1);

        if (signal == SIGSTOP)
            server.Signal(SIGCONT);
        else
            QVERIFY(server.Start());
        SleepOut(kInterval);
        ms = MillisecondsToPlay(*player, "sound.wav");
        QVERIFY2(ms >= kSoundMs && ms < kStallBoundMs + kSlackMs, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
        QCOMPARE(CountCanberraUse().contextsMade, before.contextsMade + (letGo ? 2 : 1));
    }

    // A theme sound longer than the bound of a sound of unknown length is cut
    // off there: the server stops playing it at once, and the connection is
    // kept, so the next sound plays right away, to its own end.
    void longSoundOfUnknownLengthIsCutOffAtItsBound()
    {
        PrivateServer server(kScript, Dir(QStringLiteral("long")));
        QVERIFY(server.Start());
        EnvironmentOverride address("PULSE_SERVER", server.Address());
        const auto player = toolkit::CreateCanberraSoundPlayer(kInterval);
        const CanberraUse before = CountCanberraUse();

        qint64 ms = MillisecondsToPlay(*player, "vorrel-long");
        QVERIFY2(ms >= kUnknownBoundMs - kEarlyMs && ms < kUnknownBoundMs + kSlackMs,
                 qPrintable(QStringLiteral("took %1 ms").arg(ms)));
        QTRY_COMPARE_WITH_TIMEOUT(server.Streams(), 0, 1500);

        ms = MillisecondsToPlay(*player, "sound.wav");
        QVERIFY2(ms >= kSoundMs && ms < kStallBoundMs + kSlackMs, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
        QCOMPARE(CountCanberraUse().contextsMade, before.contextsMade + 1);
        QCOMPARE(CountCanberraUse().contextsLive, before.contextsLive + 1);
    }
};

QTEST_GUILESS_MAIN(TestSoundServerFailures)
#include "test_sound_server_failures.moc"
