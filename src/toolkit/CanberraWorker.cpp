/*
 * Passes calls from other threads through a locked queue to one detached thread, which alone makes
 * calls on the libcanberra context. Run and Post add jobs; Loop takes them in order, stores each
 * result and wakes the waiters. SoundEnded bypasses the queue and hands a play's end to
 * WaitForEnd. Retire stops the loop, which destroys the context and then sets ended_.
 */
#include "CanberraWorker.h"

#include "Canberra.h"

#include <thread>
#include <utility>

namespace toolkit::canberra {

std::shared_ptr<Worker> Worker::Start()
{
    auto worker = std::make_shared<Worker>();
    std::thread([self = worker] { self->Loop(); }).detach();
    return worker;
}

std::optional<int> Worker::Run(Call call, Clock::time_point deadline)
{
    // Shared with the job, because the thread may still write the result after this wait has timed
    // out and its stack frame is gone.
    auto result = std::make_shared<std::optional<int>>();
    std::unique_lock lock(mutex_);
    jobs_.push_back({std::move(call), result});
    changed_.notify_all();
    changed_.wait_until(lock, deadline, [&] { return result->has_value(); });
    return *result;
}

void Worker::Post(Call call)
{
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(call), std::make_shared<std::optional<int>>()});
    changed_.notify_all();
}

void Worker::Expect(std::uint32_t id)
{
    std::lock_guard lock(mutex_);
    expected_ = id;
    endError_.reset();
}

std::optional<int> Worker::WaitForEnd(Clock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, deadline, [this] { return endError_.has_value(); });
    return endError_;
}

void Worker::SoundEnded(ca_context*, std::uint32_t id, int error, void* userdata)
{
    // Must not call back into libcanberra: its locks may be held here.
    auto* self = static_cast<Worker*>(userdata);
    std::lock_guard lock(self->mutex_);
    if (id == self->expected_) {
        self->endError_ = error;
        self->changed_.notify_all();
    }
}

void Worker::Retire()
{
    std::lock_guard lock(mutex_);
    retired_ = true;
    // A Run whose job is dropped here gets no result and waits until its deadline.
    jobs_.clear();
    changed_.notify_all();
}

bool Worker::WaitUntilEnded(Clock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, deadline, [this] { return ended_; });
}

bool Worker::Ended()
{
    std::lock_guard lock(mutex_);
    return ended_;
}

void Worker::Loop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return retired_ || !jobs_.empty(); });
        if (retired_)
            break;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // The call runs without the lock, so others can queue jobs meanwhile and SoundEnded, which
        // may run inside this very call, can take mutex_ without deadlocking.
        lock.unlock();
        const int result = job.call(context_);
        lock.lock();
        *job.result = result;
        changed_.notify_all();
    }
    lock.unlock();
    // Fires the finish callbacks of plays still running, which need us.
    if (context_)
        DestroyContext(context_);
    lock.lock();
    ended_ = true;
    changed_.notify_all();
}

} // namespace toolkit::canberra
