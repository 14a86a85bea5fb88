#include "CanberraPlayer.h"

#include "Canberra.h"
#include "CanberraWorker.h"
#include "FileAccess.h"
#include "WavLength.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace toolkit {
namespace {

using canberra::Clock;

// A sound holds the caller at most this long after its own length: the game
// must never freeze on a stuck sound server.
constexpr Seconds kLatencyMargin{2.0};
// What we allow a sound whose length we cannot read: a theme sound (Ogg), or
// a file that is no WAV but still plays.
constexpr Seconds kUnknownLength{3.0};
// How long closing the connection at the end may take: it does not talk to
// the server, so only a stuck library could make it wait this long.
constexpr std::chrono::milliseconds kCloseWait{500};
constexpr std::chrono::seconds kRetryInterval{3};

Clock::time_point After(Clock::time_point start, Seconds span)
{
    return start + std::chrono::duration_cast<Clock::duration>(span);
}

enum class Outcome {
    Played,
    NotPlayable, // missing, or in a format that cannot be played
    ServerFailed, // the sound server did not take it, or did not finish it
};

/// Errors of the sound server rather than of the sound.
bool IsServerFailure(int error)
{
    switch (error) {
    case CA_ERROR_IO:
    case CA_ERROR_DISCONNECTED:
    case CA_ERROR_STATE:
    case CA_ERROR_NOTAVAILABLE:
    case CA_ERROR_DESTROYED:
        return true;
    default:
        return false;
    }
}

/// Connects to the desktop's sound server, on the worker's thread.
int OpenContext(ca_context*& context, const QByteArray& application)
{
    if (const int made = canberra::NewContext(context); made != CA_SUCCESS)
        return made;
    const canberra::Library* ca = canberra::Load();
    // Other backends (ALSA) would open the sound card behind the server's
    // back, or block while another program holds it.
    ca->context_set_driver(context, "pulse");
    // Each sound is read from its file at every play; nothing is kept in the
    // sound server's sample cache between plays.
    ca->context_change_props(context, CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr);
    if (!application.isEmpty())
        ca->context_change_props(context, CA_PROP_APPLICATION_NAME, application.constData(), nullptr);
    const int opened = ca->context_open(context);
    if (opened != CA_SUCCESS) {
        canberra::DestroyContext(context);
        context = nullptr;
    }
    return opened;
}

/// Plays through libcanberra's PulseAudio backend, which streams each sound
/// to the desktop's sound server and tells us when it has drained. Every
/// library call runs on the connection's worker; this thread only waits, and
/// never past the sound's bound.
class CanberraSoundPlayer final : public SoundPlayer {
public:
    explicit CanberraSoundPlayer(Clock::duration retryInterval) : retryInterval_(retryInterval) {}
    CanberraSoundPlayer(const CanberraSoundPlayer&) = delete;
    CanberraSoundPlayer& operator=(const CanberraSoundPlayer&) = delete;

    ~CanberraSoundPlayer() override
    {
        // A stuck worker is left to end by itself, whenever that is.
        if (worker_) {
            worker_->Retire();
            worker_->WaitUntilEnded(Clock::now() + kCloseWait);
        }
    }

    void Play(const AnsiString& name) override
    {
        try {
            const Clock::time_point start = Clock::now();
            if (!MayTry(start))
                return;
            const QString unicodeName = AnsiToUnicode(name);
            std::string file;
            std::optional<Seconds> fileLength;
            if (!name.empty()) {
                file = fileaccess::InWorkingFolder(QFile::encodeName(unicodeName).toStdString());
                fileLength = WavLength(file.c_str());
            }
            if (!Connect(After(start, fileLength.value_or(kUnknownLength) + kLatencyMargin)))
                return;
            if (!name.empty()) {
                Outcome outcome = PlayThemeSound(unicodeName, start);
                if (outcome == Outcome::NotPlayable)
                    outcome = PlayFile(file, fileLength, start);
                // After a server failure nothing more waits on the server.
                if (outcome != Outcome::NotPlayable)
                    return;
            }
            // What plays when a sound cannot be found or played; when the
            // theme has no such sound either, nothing is heard.
            PlayThemeSound(QStringLiteral("bell"), start);
        } catch (...) {
            // Playing a sound never fails in a way the caller sees.
        }
    }

private:
    /// Whether the server may be asked: not while the worker we gave up on
    /// still hangs (so stalls do not pile up), nor soon after a failure (so
    /// plays without a server cost nothing).
    bool MayTry(Clock::time_point now)
    {
        if (worker_)
            return true;
        if (givenUp_) {
            if (!givenUp_->Ended())
                return false;
            givenUp_.reset();
        }
        return !failedAt_ || now - *failedAt_ >= retryInterval_;
    }

    bool Connect(Clock::time_point deadline)
    {
        if (worker_)
            return true;
        worker_ = canberra::Worker::Start();
        const QByteArray application = QCoreApplication::applicationName().toUtf8();
        const std::optional<int> opened =
            worker_->Run([application](ca_context*& context) { return OpenContext(context, application); }, deadline);
        if (opened == CA_SUCCESS)
            return true;
        GiveUp();
        return false;
    }

    /// Lets the connection go: its worker closes it (once a call that hangs
    /// returns) and ends, and the server is tried again after a while.
    void GiveUp()
    {
        failedAt_ = Clock::now();
        worker_->Retire();
        givenUp_ = std::move(worker_);
    }

    /// A sound of the desktop's sound theme (freedesktop naming).
    Outcome PlayThemeSound(const QString& name, Clock::time_point start)
    {
        // The theme lookup pastes the name into a path; a "/" would let it
        // reach files outside the theme.
        if (name.contains(QLatin1Char('/')))
            return Outcome::NotPlayable;
        return PlayAndWait(CA_PROP_EVENT_ID, name.toUtf8().toStdString(), std::nullopt, start);
    }

    /// A sound file, by its path's bytes. The library opens the file itself
    /// and would wait for ever on a FIFO, or read a huge file: it gets only a
    /// regular file within the bound, checked just before it opens it.
    Outcome PlayFile(const std::string& path, std::optional<Seconds> length, Clock::time_point start)
    {
        if (fileaccess::CheckReadable(path.c_str(), kMaxSoundFileBytes) != 0)
            return Outcome::NotPlayable;
        return PlayAndWait(CA_PROP_MEDIA_FILENAME, path, length, start);
    }

    /// Starts a sound and waits until it has ended, at most its length and
    /// the margin from `start`. Needs a connection.
    Outcome PlayAndWait(const char* key, std::string value, std::optional<Seconds> length, Clock::time_point start)
    {
        const Clock::time_point deadline = After(start, length.value_or(kUnknownLength) + kLatencyMargin);
        const std::uint32_t id = ++lastId_;
        canberra::Worker* worker = worker_.get();
        worker->Expect(id);
        const Clock::time_point started = Clock::now();
        const std::optional<int> result = worker->Run(
            [key, value = std::move(value), id, worker](ca_context*& context) -> int {
                if (!context)
                    return CA_ERROR_STATE;
                canberra::Proplist props = canberra::NewProplist();
                if (!props)
                    return CA_ERROR_OOM;
                const canberra::Library* ca = canberra::Load();
                ca->proplist_sets(props.get(), key, value.c_str());
                // When this fails the callback is never called.
                return ca->context_play_full(context, id, props.get(), &canberra::Worker::SoundEnded, worker);
            },
            deadline);
        if (!result || IsServerFailure(*result)) {
            GiveUp();
            return Outcome::ServerFailed;
        }
        if (*result != CA_SUCCESS)
            return Outcome::NotPlayable;

        const std::optional<int> ended = worker->WaitForEnd(deadline);
        if (!ended) {
            worker->Post([id](ca_context*& context) -> int {
                return context ? canberra::Load()->context_cancel(context, id) : CA_ERROR_STATE;
            });
            // A sound of known length that is this late tells of a server
            // that stopped answering; one of unknown length may just be long.
            if (length) {
                GiveUp();
                return Outcome::ServerFailed;
            }
        } else if (IsServerFailure(*ended)) {
            GiveUp();
            return Outcome::ServerFailed;
        } else if (*ended == CA_SUCCESS && length) {
            // The server reports the end once it has taken the last sample,
            // which is heard up to its output latency later.
            const Clock::time_point reported = Clock::now();
            std::this_thread::sleep_until(
                std::min(After(reported, WaitAfterEnd(length, reported - started)), deadline));
        }
        return Outcome::Played;
    }

    const Clock::duration retryInterval_;
    std::shared_ptr<canberra::Worker> worker_; // connected when set
    std::shared_ptr<canberra::Worker> givenUp_; // may still hang in a call
    std::optional<Clock::time_point> failedAt_;
    std::uint32_t lastId_ = 0;
};

} // namespace

std::unique_ptr<SoundPlayer> CreateCanberraSoundPlayer(std::chrono::milliseconds retryInterval)
{
    return std::make_unique<CanberraSoundPlayer>(retryInterval);
}

std::unique_ptr<SoundPlayer> CreateSystemSoundPlayer()
{
    return CreateCanberraSoundPlayer(kRetryInterval);
}

CanberraUse CountCanberraUse()
{
    const canberra::Counts counted = canberra::Counted();
    return {counted.contextsMade, counted.contextsLive, counted.proplistsLive};
}

} // namespace toolkit
