// The thread that makes every call on one sound-server connection: a call
// queued without waiting runs at once, a caller's wait ends at its deadline
// however long the call takes, a retired worker drops what it has not begun
// and ends once its running call returns, and the wait for a sound's end is
// ended only by the end of the sound it waits for.

#include "toolkit/CanberraWorker.h"

#include <QTest>

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <vector>

Q_DECLARE_METATYPE(std::vector<std::uint32_t>)
Q_DECLARE_METATYPE(std::optional<int>)

using toolkit::canberra::Clock;
using toolkit::canberra::Worker;

namespace {

using namespace std::chrono_literals;

// Far longer than a call takes on a busy machine; a wait this long means the
// worker never woke up.
constexpr auto kNoAnswer = 5s;

/// Reports the end of sound `id` to the worker, as libcanberra's finish
/// callback does from a thread of its own.
void End(Worker& worker, std::uint32_t id, int error)
{
    Worker::SoundEnded(nullptr, id, error, &worker);
}

} // namespace

class TestCanberraWorker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A call queued without waiting (the cancel of a sound that overran its
    // bound) wakes the worker at once, not when the next call comes.
    void postedCallRunsAtOnce()
    {
        const auto worker = Worker::Start();
        // Once a call has been answered the worker waits for the next one.
        QCOMPARE(worker->Run([](ca_context*&) { return CA_SUCCESS; }, Clock::now() + kNoAnswer),
                 std::optional<int>(CA_SUCCESS));
        std::promise<void> ran;
        worker->Post([&ran](ca_context*&) {
            ran.set_value();
            return CA_SUCCESS;
        });
        QCOMPARE(ran.get_future().wait_for(kNoAnswer), std::future_status::ready);
        worker->Retire();
        QVERIFY(worker->WaitUntilEnded(Clock::now() + kNoAnswer));
    }

    // The caller waits for a call's result until its deadline and no longer;
    // retired meanwhile, the worker drops the calls it has not begun and
    // ends once the hanging call returns.
    void hangingCallHoldsNoCallerAndRetiredWorkerEnds()
    {
        const auto worker = Worker::Start();
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        bool laterRan = false;

        const Clock::time_point start = Clock::now();
        const std::optional<int> result = worker->Run(
            [released](ca_context*&) {
                released.wait();
                return CA_SUCCESS;
            },
            start + 200ms);
        QCOMPARE(result, std::nullopt);
        QVERIFY(Clock::now() - start >= 200ms);
        QVERIFY(Clock::now() - start < 200ms + kNoAnswer);

        worker->Post([&laterRan](ca_context*&) {
            laterRan = true;
            return CA_SUCCESS;
        });
        worker->Retire();
        QVERIFY(!worker->Ended());
        release.set_value();
        QVERIFY(worker->WaitUntilEnded(Clock::now() + kNoAnswer));
        QVERIFY(!laterRan);
    }

    // The wait for a sound's end ends only with the end of the sound it was
    // set up for: not with the late end of an earlier sound (cancelled after
    // its bound), nor with an end reported before the sound was expected.
    // clang-format off
    void waitEndsOnlyWithTheExpectedSound_data()
    {
        QTest::addColumn<std::vector<std::uint32_t>>("endedBefore"); // before Expect(2)
        QTest::addColumn<std::vector<std::uint32_t>>("endedAfter");  // after Expect(2)
        QTest::addColumn<std::optional<int>>("result");
        QTest::newRow("its own end") << std::vector<std::uint32_t>{} << std::vector<std::uint32_t>{2u}
                                     << std::optional<int>(CA_SUCCESS);
        QTest::newRow("an earlier sound ends late") << std::vector<std::uint32_t>{} << std::vector<std::uint32_t>{1u}
                                                    << std::optional<int>();
        QTest::newRow("an earlier sound ended before") << std::vector<std::uint32_t>{1u} << std::vector<std::uint32_t>{}
                                                       << std::optional<int>();
        QTest::newRow("the earlier one, then its own") << std::vector<std::uint32_t>{} << std::vector<std::uint32_t>{1u, 2u}
                                                       << std::optional<int>(CA_SUCCESS);
    }
    // clang-format on
    void waitEndsOnlyWithTheExpectedSound()
    {
        QFETCH(std::vector<std::uint32_t>, endedBefore);
        QFETCH(std::vector<std::uint32_t>, endedAfter);
        QFETCH(std::optional<int>, result);
        const auto worker = Worker::Start();
        worker->Expect(1);
        for (const std::uint32_t id : endedBefore)
            End(*worker, id, id == 2 ? CA_SUCCESS : CA_ERROR_CANCELED);
        worker->Expect(2);
        for (const std::uint32_t id : endedAfter)
            End(*worker, id, id == 2 ? CA_SUCCESS : CA_ERROR_CANCELED);

        QCOMPARE(worker->WaitForEnd(Clock::now() + 200ms), result);
        worker->Retire();
        QVERIFY(worker->WaitUntilEnded(Clock::now() + kNoAnswer));
    }
};

QTEST_GUILESS_MAIN(TestCanberraWorker)
#include "test_canberra_worker.moc"
