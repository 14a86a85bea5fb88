#pragma once
// Files in place of a data file that a loader must refuse at once (a FIFO
// without a writer, a link to an endless device, a file over the loader's
// bound, made sparse so it costs no disk), and a loader's call run with a
// bound on its time: in a child process, so a call that hangs fails the test
// instead of holding it, with the peak memory the call took.

#include "ResidentMemory.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTest>

#include <algorithm>
#include <iterator>

#include <csignal>
#include <functional>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

/// Makes a hostile file by its kind: "fifo", "zero" (a link to /dev/zero),
/// "link" (a link to `target`, which is made from `bytes`), "sparse"
/// (`bytes`, then holes up to `size` bytes) or "file" (just `bytes`).
inline bool MakeHostileFile(const QByteArray& name, const QString& kind, const QByteArray& bytes = {},
                            qint64 size = 0, const QByteArray& target = {})
{
    ::unlink(name.constData());
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(name.constData(), 0600) == 0;
    if (kind == QLatin1String("zero"))
        return ::symlink("/dev/zero", name.constData()) == 0;
    const QByteArray file = kind == QLatin1String("link") ? target : name;
    QFile out(QString::fromLocal8Bit(file));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        return false;
    if (kind == QLatin1String("sparse") && !out.resize(size))
        return false;
    out.close();
    return kind != QLatin1String("link") || ::symlink(target.constData(), name.constData()) == 0;
}

/// What a bounded call gave: its outcome, how long it took, and how much its
/// peak resident memory rose above what the process held before it.
struct BoundedCall {
    QString outcome; ///< "(timed out)" when it did not return in time
    double seconds = 0;
    long peakGrowthKb = 0;
};

/// Runs `call` in a child process and waits for it at most `limitSeconds`;
/// a child that has not answered by then is killed.
inline BoundedCall RunBounded(const std::function<QString()>& call, double limitSeconds)
{
    BoundedCall result;
    int channel[2];
    if (::pipe(channel) != 0) {
        result.outcome = QStringLiteral("(no pipe)");
        return result;
    }
    QElapsedTimer timer;
    timer.start();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ResetPeakResident();
        const long before = PeakResidentKb();
        const QByteArray outcome = call().toUtf8();
        const QByteArray report = QByteArray::number(qlonglong(PeakResidentKb() - before)) + '\n' + outcome;
        for (qsizetype done = 0; done < report.size();) {
            const ssize_t wrote = ::write(channel[1], report.constData() + done, size_t(report.size() - done));
            if (wrote <= 0)
                break;
            done += wrote;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray report;
    bool ended = false;
    while (!ended) {
        const qint64 left = qint64(limitSeconds * 1000) - timer.elapsed();
        pollfd wait{channel[0], POLLIN, 0};
        if (left <= 0 || ::poll(&wait, 1, int(left)) <= 0)
            break;
        char chunk[4096];
        const ssize_t got = ::read(channel[0], chunk, sizeof chunk);
        if (got <= 0)
            ended = true;
        else
            report.append(chunk, got);
    }
    result.seconds = double(timer.elapsed()) / 1000;
    ::close(channel[0]);
    if (!ended)
        ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    if (!ended) {
        result.outcome = QStringLiteral("(timed out)");
        return result;
    }
    const qsizetype line = report.indexOf('\n');
    if (line < 0) {
        result.outcome = QStringLiteral("(no answer)");
        return result;
    }
    result.peakGrowthKb = report.left(line).toLong();
    result.outcome = QString::fromUtf8(report.mid(line + 1));
    return result;
}

/// Gives up, on this thread and for its scope, the capabilities that let
/// root (or a user that is root in a user namespace) read a file its
/// permissions forbid, so a file unreadable to everyone is so to the test
/// too. They come back at the end of the scope.
class WithoutFilePermissionOverride {
public:
    WithoutFilePermissionOverride()
    {
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
        std::copy(std::begin(saved_), std::end(saved_), std::begin(lowered));
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        given_ = ::syscall(SYS_capset, &header_, lowered) == 0;
        changed_ = given_;
    }
    ~WithoutFilePermissionOverride()
    {
        if (changed_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    WithoutFilePermissionOverride(const WithoutFilePermissionOverride&) = delete;
    WithoutFilePermissionOverride& operator=(const WithoutFilePermissionOverride&) = delete;

    /// Whether the capabilities are given up (or were never held).
    bool Given() const { return given_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3]{};
    bool given_ = false;
    bool changed_ = false;
};
