#pragma once
// One connection to the sound server through libcanberra, with a thread of
// its own that makes every call on it: a server that stops answering holds
// that thread, never the caller's, who waits with a deadline. Internal to the
// toolkit.

#include <canberra.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace toolkit::canberra {

using Clock = std::chrono::steady_clock;

class Worker : public std::enable_shared_from_this<Worker> {
public:
    /// A call made on the worker's thread with the connection's context: null
    /// until a call opens it. Returns a libcanberra error code.
    using Call = std::function<int(ca_context*& context)>;

    /// Starts the thread. The thread keeps its worker alive until it ends, so
    /// a worker whose call hangs can be let go of at any time.
    static std::shared_ptr<Worker> Start();

    Worker() = default;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    /// Runs `call` after the calls before it and waits for its result;
    /// nothing when `deadline` came first (the call then goes on without us).
    std::optional<int> Run(Call call, Clock::time_point deadline);
    /// Queues `call` and returns at once.
    void Post(Call call);

    /// Makes `id` the sound whose end WaitForEnd waits for; before its play.
    void Expect(std::uint32_t id);
    /// The error code the expected sound ended with; nothing when `deadline`
    /// came first.
    std::optional<int> WaitForEnd(Clock::time_point deadline);
    /// The finish callback for a play, with the worker as its user data. Runs
    /// on the library's own thread (or inside cancel and destroy).
    static void SoundEnded(ca_context*, std::uint32_t id, int error, void* userdata);

    /// Drops the calls not yet begun; once the running call returns, the
    /// context is destroyed on the worker's thread and the thread ends.
    void Retire();
    /// Whether the thread has ended, waiting for it until `deadline`.
    bool WaitUntilEnded(Clock::time_point deadline);
    bool Ended();

private:
    struct Job {
        Call call;
        std::shared_ptr<std::optional<int>> result; // guarded by mutex_
    };

    void Loop();

    ca_context* context_ = nullptr; // the worker's thread only

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_; // guarded by mutex_
    bool retired_ = false; // guarded by mutex_
    bool ended_ = false; // guarded by mutex_
    std::uint32_t expected_ = 0; // guarded by mutex_
    std::optional<int> endError_; // guarded by mutex_
};

} // namespace toolkit::canberra
