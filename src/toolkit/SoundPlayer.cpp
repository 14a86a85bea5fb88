#include "SoundPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <canberra.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace toolkit {
namespace {

using Seconds = std::chrono::duration<double>;

// A play is abandoned (and cancelled) when it has not ended this long after
// its own length: the game must never freeze on a stuck sound server.
constexpr Seconds kLatencyMargin{2.0};
// What we allow a sound whose length we cannot read: a theme sound (Ogg), or
// a file that is no WAV but still plays.
constexpr Seconds kUnknownLength{3.0};

/// Playing time of a RIFF/WAV file from its header: the data chunk (as far as
/// the file really holds it) divided by the rate of PCM frames. Empty when the
/// file cannot be read or is no WAV this can measure.
std::optional<Seconds> WavLength(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    char riff[12];
    if (file.read(riff, sizeof riff) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0
        || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;

    double bytesPerSecond = 0;
    for (;;) {
        char chunk[8];
        if (file.read(chunk, sizeof chunk) != sizeof chunk)
            return std::nullopt;
        const quint32 chunkSize = qFromLittleEndian<quint32>(chunk + 4);
        const qint64 body = file.pos();
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            char format[16];
            if (file.read(format, sizeof format) != sizeof format)
                return std::nullopt;
            const quint16 channels = qFromLittleEndian<quint16>(format + 2);
            const quint32 rate = qFromLittleEndian<quint32>(format + 4);
            const quint16 bits = qFromLittleEndian<quint16>(format + 14);
            bytesPerSecond = double(channels) * ((bits + 7) / 8) * rate;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (bytesPerSecond <= 0)
                return std::nullopt;
            const qint64 held = std::clamp<qint64>(file.size() - body, 0, chunkSize);
            return Seconds(double(held) / bytesPerSecond);
        }
        // Chunks are padded to an even size.
        if (!file.seek(body + qint64(chunkSize) + (chunkSize & 1)))
            return std::nullopt;
    }
}

enum class Outcome {
    Played,
    NotPlayable, // missing, or in a format that cannot be played
    ServerFailed, // the sound server did not take it
};

/// Errors of the sound server rather than of the sound: another sound would
/// only wait for the server again (a server that stopped answering makes each
/// play wait for the client library's own time-out).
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

/// libcanberra, loaded when the first sound plays: the game's start pays
/// neither for it nor for the Ogg, Vorbis and database libraries it brings.
struct Canberra {
    decltype(&ca_context_create) context_create;
    decltype(&ca_context_destroy) context_destroy;
    decltype(&ca_context_set_driver) context_set_driver;
    decltype(&ca_context_change_props) context_change_props;
    decltype(&ca_context_open) context_open;
    decltype(&ca_context_play_full) context_play_full;
    decltype(&ca_context_cancel) context_cancel;
    decltype(&ca_proplist_create) proplist_create;
    decltype(&ca_proplist_destroy) proplist_destroy;
    decltype(&ca_proplist_sets) proplist_sets;
};

/// The library's functions; null when it cannot be loaded (then nothing is heard).
const Canberra* LoadCanberra()
{
    static const Canberra* const loaded = []() -> const Canberra* {
        void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        static Canberra functions;
        bool complete = true;
        const auto bind = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            complete = complete && function;
        };
        bind(functions.context_create, "ca_context_create");
        bind(functions.context_destroy, "ca_context_destroy");
        bind(functions.context_set_driver, "ca_context_set_driver");
        bind(functions.context_change_props, "ca_context_change_props");
        bind(functions.context_open, "ca_context_open");
        bind(functions.context_play_full, "ca_context_play_full");
        bind(functions.context_cancel, "ca_context_cancel");
        bind(functions.proplist_create, "ca_proplist_create");
        bind(functions.proplist_destroy, "ca_proplist_destroy");
        bind(functions.proplist_sets, "ca_proplist_sets");
        return complete ? &functions : nullptr;
    }();
    return loaded;
}

struct ProplistDeleter {
    void operator()(ca_proplist* list) const { LoadCanberra()->proplist_destroy(list); }
};
using Proplist = std::unique_ptr<ca_proplist, ProplistDeleter>;

Proplist NewProplist()
{
    ca_proplist* list = nullptr;
    if (LoadCanberra()->proplist_create(&list) != CA_SUCCESS)
        return nullptr;
    return Proplist(list);
}

/// Plays through libcanberra's PulseAudio backend, which streams each sound
/// to the desktop's sound server and tells us when it has drained.
class CanberraSoundPlayer final : public SoundPlayer {
public:
    CanberraSoundPlayer() = default;
    CanberraSoundPlayer(const CanberraSoundPlayer&) = delete;
    CanberraSoundPlayer& operator=(const CanberraSoundPlayer&) = delete;

    ~CanberraSoundPlayer() override
    {
        // Fires the callbacks of plays still running, so before our members go.
        if (context_)
            ca_->context_destroy(context_);
    }

    void Play(const AnsiString& name) override
    {
        try {
            if (!Open())
                return;
            if (!name.empty()) {
                const QString unicodeName = AnsiToUnicode(name);
                Outcome outcome = PlayThemeSound(unicodeName);
                if (outcome == Outcome::NotPlayable)
                    outcome = PlayFile(unicodeName);
                if (outcome != Outcome::NotPlayable)
                    return;
            }
            // What plays when a sound cannot be found or played; when the
            // theme has no such sound either, nothing is heard.
            PlayThemeSound(QStringLiteral("bell"));
        } catch (...) {
            // Playing a sound never fails in a way the caller sees.
        }
    }

private:
    /// Connects once; with no sound server every later play is a no-op.
    bool Open()
    {
        if (context_ || unavailable_)
            return context_ != nullptr;
        unavailable_ = true;
        ca_ = LoadCanberra();
        if (!ca_)
            return false;
        ca_context* context = nullptr;
        if (ca_->context_create(&context) != CA_SUCCESS)
            return false;
        // Other backends (ALSA) would open the sound card behind the server's
        // back, or block while another program holds it.
        ca_->context_set_driver(context, "pulse");
        // Each sound is read from its file at every play; nothing is kept in
        // the sound server's sample cache between plays.
        ca_->context_change_props(context, CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr);
        const QByteArray application = QCoreApplication::applicationName().toUtf8();
        if (!application.isEmpty())
            ca_->context_change_props(context, CA_PROP_APPLICATION_NAME, application.constData(), nullptr);
        if (ca_->context_open(context) != CA_SUCCESS) {
            ca_->context_destroy(context);
            return false;
        }
        context_ = context;
        unavailable_ = false;
        return true;
    }

    /// A sound of the desktop's sound theme (freedesktop naming).
    Outcome PlayThemeSound(const QString& name)
    {
        // The theme lookup pastes the name into a path; a "/" would let it
        // reach files outside the theme.
        if (name.contains(QLatin1Char('/')))
            return Outcome::NotPlayable;
        Proplist props = NewProplist();
        if (!props)
            return Outcome::NotPlayable;
        ca_->proplist_sets(props.get(), CA_PROP_EVENT_ID, name.toUtf8().constData());
        return PlayAndWait(props.get(), std::nullopt);
    }

    /// A sound file, relative to the working directory.
    Outcome PlayFile(const QString& name)
    {
        Proplist props = NewProplist();
        if (!props)
            return Outcome::NotPlayable;
        const QString path = QDir::current().absoluteFilePath(name);
        ca_->proplist_sets(props.get(), CA_PROP_MEDIA_FILENAME, QFile::encodeName(path).constData());
        return PlayAndWait(props.get(), WavLength(path));
    }

    /// Starts a sound and waits until it has ended. A sound that has not ended
    /// well after its length is cancelled.
    Outcome PlayAndWait(ca_proplist* props, std::optional<Seconds> length)
    {
        using Clock = std::chrono::steady_clock;
        const std::uint32_t id = ++lastId_;
        {
            std::lock_guard lock(mutex_);
            awaitedId_ = id;
            ended_ = false;
            error_ = CA_SUCCESS;
        }
        const Clock::time_point start = Clock::now();
        // When this fails the callback is never called.
        const int started = ca_->context_play_full(context_, id, props, &SoundEnded, this);
        if (started != CA_SUCCESS)
            return IsServerFailure(started) ? Outcome::ServerFailed : Outcome::NotPlayable;

        const auto after = [start](Seconds span) { return start + std::chrono::duration_cast<Clock::duration>(span); };
        const auto deadline = after(length.value_or(kUnknownLength) + kLatencyMargin);
        bool ended;
        int error;
        {
            std::unique_lock lock(mutex_);
            ended = soundEnded_.wait_until(lock, deadline, [this] { return ended_; });
            error = error_;
        }
        if (!ended) {
            // Outside our lock: cancelling calls SoundEnded on this thread.
            ca_->context_cancel(context_, id);
        } else if (error == CA_SUCCESS && length) {
            // The server reports the end once it has taken the last sample,
            // which is heard up to its output latency later.
            std::this_thread::sleep_until(after(*length));
        }
        return Outcome::Played;
    }

    /// Runs on the sound backend's own thread (or inside cancel and destroy);
    /// it must not call back into libcanberra.
    static void SoundEnded(ca_context*, std::uint32_t id, int error, void* userdata)
    {
        auto* self = static_cast<CanberraSoundPlayer*>(userdata);
        std::lock_guard lock(self->mutex_);
        if (id == self->awaitedId_) {
            self->ended_ = true;
            self->error_ = error;
            self->soundEnded_.notify_all();
        }
    }

    const Canberra* ca_ = nullptr;
    ca_context* context_ = nullptr;
    bool unavailable_ = false;
    std::uint32_t lastId_ = 0;

    std::mutex mutex_;
    std::condition_variable soundEnded_;
    std::uint32_t awaitedId_ = 0; // guarded by mutex_
    bool ended_ = false; // guarded by mutex_
    int error_ = CA_SUCCESS; // guarded by mutex_
};

std::unique_ptr<SoundPlayer>& InstalledPlayer()
{
    static std::unique_ptr<SoundPlayer> player;
    return player;
}

} // namespace

std::unique_ptr<SoundPlayer> CreateSystemSoundPlayer()
{
    return std::make_unique<CanberraSoundPlayer>();
}

std::unique_ptr<SoundPlayer> SetSoundPlayer(std::unique_ptr<SoundPlayer> player)
{
    return std::exchange(InstalledPlayer(), std::move(player));
}

void PlaySound(const AnsiString& name)
{
    std::unique_ptr<SoundPlayer>& player = InstalledPlayer();
    if (!player)
        player = CreateSystemSoundPlayer();
    player->Play(name);
}

} // namespace toolkit
