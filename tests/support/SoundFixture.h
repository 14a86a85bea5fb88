#pragma once
// What the sound player's tests share: generated WAV files, a sound theme of
// the test's own, environment overrides, a private sound server to stop,
// kill and start again, and the time a play takes.

#include "WavWriter.h"
#include "toolkit/SoundPlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cmath>
#include <csignal>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace soundfixture {

/// A WAV file holding `seconds` of silence; its data chunk claims
/// `claimedSeconds` when given (a file that ends early), and
/// `chunkBeforeData` stands before it.
inline QByteArray MakeWav(wavwriter::Format format, double seconds, std::optional<double> claimedSeconds = {},
                          const QByteArray& chunkBeforeData = {})
{
    const auto frames = [&](double s) { return std::size_t(std::lround(s * format.rate)); };
    std::optional<quint32> claimedBytes;
    if (claimedSeconds)
        claimedBytes = quint32(frames(*claimedSeconds)) * wavwriter::frameBytes(format);
    return wavwriter::encode(std::vector<double>(frames(seconds), 0.0), format, chunkBeforeData, claimedBytes);
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

/// Writes a freedesktop sound theme under `dataHome`/sounds with the given
/// sounds (name without ".wav", length in seconds) and makes it the only
/// theme the sound library finds, so the tests neither depend on the theme
/// installed nor mistake one of its sounds for theirs. `empty` is a folder
/// that holds nothing.
inline bool UseOwnSoundTheme(const QString& dataHome, const QString& empty,
                             const std::vector<std::pair<QString, double>>& sounds)
{
    const QString theme = dataHome + "/sounds/freedesktop/";
    bool written = WriteFile(theme + "index.theme",
                             "[Sound Theme]\nName=Test\nDirectories=stereo\n"
                             "\n[stereo]\nOutputProfile=stereo\n");
    for (const auto& [name, seconds] : sounds)
        written = written && WriteFile(theme + "stereo/" + name + ".wav", MakeWav({}, seconds));
    written = written && QDir().mkpath(empty);
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(empty));
    return written;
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
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    const char* name_;
    bool wasSet_;
    QByteArray old_;
};

/// A sound server of the test's own, to stop, kill and start again: the
/// shared one serves other tests at the same time. Started and stopped with
/// the project's script (`script`).
class PrivateServer {
public:
    PrivateServer(const QString& script, const QString& dir) : script_(script), dir_(dir) {}
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;
    ~PrivateServer()
    {
        Signal(SIGCONT);
        Stop();
    }

    bool Start()
    {
        if (!Script("start"))
            return false;
        QFile pidFile(dir_ + "/server.pid");
        pid_ = pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toInt() : 0;
        return pid_ > 0;
    }
    /// Ends the server as a desktop does when it restarts it: its clients
    /// lose their connections.
    bool Stop() { return Script("stop"); }
    void Signal(int signal) const
    {
        if (pid_ > 0)
            ::kill(pid_, signal);
    }
    QByteArray Address() const { return "unix:" + QFile::encodeName(dir_ + "/native"); }

    /// How many streams play on the server now; -1 when it does not answer.
    int Streams() const
    {
        QProcess pactl;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), QString::fromLocal8Bit(Address()));
        pactl.setProcessEnvironment(environment);
        pactl.start(QStringLiteral("pactl"),
                    {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
        if (!pactl.waitForFinished(10000) || pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0)
            return -1;
        return int(pactl.readAllStandardOutput().count('\n'));
    }

private:
    bool Script(const char* command) const
    {
        QProcess script;
        script.setStandardOutputFile(QProcess::nullDevice());
        script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        script.start(QStringLiteral("bash"), {script_, QString::fromLatin1(command), dir_});
        return script.waitForFinished(60000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
    }

    QString script_;
    QString dir_;
    pid_t pid_ = 0;
};

inline int ThreadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

inline qint64 MillisecondsToPlay(toolkit::SoundPlayer& player, const toolkit::AnsiString& name)
{
    QElapsedTimer timer;
    timer.start();
    player.Play(name);
    return timer.elapsed();
}

} // namespace soundfixture
