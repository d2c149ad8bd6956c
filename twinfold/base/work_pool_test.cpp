/*
 * Checks on real threads that handed-out work is taken in by the run in the right order, and that
 * a pool starts, stops and shares out its tasks as its contract says. The ordered-job tests hand
 * out work that returns a Retirement, then settle and compare the order in which the retirements
 * filled a vector. The pool tests post tasks directly and force an interleaving with sleeps, flags
 * or a gated pool.
 */
#include "twinfold/base/work_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/support/run_parts.h"
#include "twinfold/base/ordered_jobs.h"

namespace {

using namespace std::chrono_literals;

// The test runner's time-out ends a wait that never ends.
void AwaitEnd(WorkPool& pool, std::uint64_t number) {
    while (!pool.Ended(number)) std::this_thread::yield();
}

// The member parts_ is built before SetUp and destroyed after TearDown, so it outlives the
// workers.
class OrderedJobs : public ::testing::Test {
protected:
    void SetUp() override { StartWorkers(4); }
    void TearDown() override {
        // Settling comes first, because stopping the pool drops the tasks not yet started.
        SettleJobs();
        StopWorkers();
    }
    ts::RunParts parts_;
};

// Work that ends the later, the earlier it was handed out.
TEST_F(OrderedJobs, RetirementsRunInTheOrderOfHandingOutWhateverOrderTheWorkEnds) {
    std::vector<int> taken;
    constexpr int N = 24;
    for (int i = 0; i < N; ++i)
        HandOut([i, &taken] {
            // Job 0 sleeps 24 ms and job 23 only 1 ms, so with four workers later jobs tend to end
            // before earlier ones.
            std::this_thread::sleep_for(std::chrono::milliseconds(N - i));
            return Retirement([i, &taken] { taken.push_back(i); });
        });
    SettleJobs();
    std::vector<int> expected;
    for (int i = 0; i < N; ++i) expected.push_back(i);
    EXPECT_EQ(taken, expected);
    EXPECT_FALSE(JobsPending());
}

TEST_F(OrderedJobs, WorkDoneHereIsTakenInInItsPlace) {
    std::vector<int> taken;
    HandOut([&] {
        std::this_thread::sleep_for(20ms);
        return Retirement([&] { taken.push_back(1); });
    });
    // The first job is still asleep, so this retirement must queue behind it although its work
    // ends here at once.
    DoHere([&] { return Retirement([&] { taken.push_back(2); }); });
    EXPECT_TRUE(taken.empty());
    HandOut([&] { return Retirement([&] { taken.push_back(3); }); });
    SettleJobs();
    EXPECT_EQ(taken, (std::vector<int>{1, 2, 3}));
}

TEST_F(OrderedJobs, ASettleFromARetirementDoesNotReenter) {
    std::vector<int> taken;
    // If the inner settle ran the next retirement, 3 would land between 1 and 2; it has to leave
    // that to the outer settle.
    HandOut([&] { return Retirement([&] { taken.push_back(1); SettleJobs(); taken.push_back(2); }); });
    HandOut([&] { return Retirement([&] { taken.push_back(3); }); });
    SettleJobs();
    EXPECT_EQ(taken, (std::vector<int>{1, 2, 3}));
}

TEST(OrderedJobsWithoutWorkers, RetireAtOnce) {
    const ts::RunParts parts;
    int taken = 0;
    // With no workers, the work and its retirement are both done before HandOut returns, so no
    // settle is needed.
    HandOut([&] { return Retirement([&] { ++taken; }); });
    EXPECT_EQ(taken, 1);
    EXPECT_FALSE(JobsPending());
}

TEST(WorkPool, AGatedPoolStartsNothingUntilLet) {
    WorkPool pool(2, WorkPool::Start::WhenLet);
    std::atomic<int> ran{0};
    std::vector<std::uint64_t> numbers;
    for (int i = 0; i < 5; ++i) numbers.push_back(pool.Post([&] { ++ran; }));
    for (const std::uint64_t n : numbers) EXPECT_FALSE(pool.MayStartNow(n));
    EXPECT_EQ(ran.load(), 0);
    for (const std::uint64_t n : numbers) pool.Let(n);
    for (const std::uint64_t n : numbers) AwaitEnd(pool, n);
    EXPECT_EQ(ran.load(), 5);
}

TEST(WorkPool, StopDropsTheTasksNotStartedAndLetsTheRunningOnesEnd) {
    WorkPool pool(1);
    std::atomic<bool> firstEnded{false};
    std::atomic<int> others{0};
    std::atomic<bool> started{false};
    pool.Post([&] {
        started = true;
        // Keeps the only worker busy while the ten other tasks queue up and Stop is called.
        std::this_thread::sleep_for(30ms);
        firstEnded = true;
    });
    for (int i = 0; i < 10; ++i) pool.Post([&] { ++others; });
    while (!started) std::this_thread::sleep_for(1ms);
    pool.Stop();
    EXPECT_TRUE(firstEnded.load());
    EXPECT_EQ(others.load(), 0);
    pool.Post([&] { ++others; });
    EXPECT_EQ(others.load(), 0);
}

TEST(WorkerCount, DefaultIsTwiceTheProcessorsAtMostEight) {
    const unsigned n = DefaultWorkerCount();
    // One processor already gives 2; from four processors on, the cap of 8 holds.
    EXPECT_GE(n, 2u);
    EXPECT_LE(n, 8u);
}

}  // namespace

// Two workers and the tasks of two keys: the second worker takes the other
// key's task before the first key's second one.
TEST(WorkPool, WorkersSpreadOverKeys) {
    WorkPool pool(2, WorkPool::Start::WhenLet);
    std::mutex m;
    std::vector<std::string> started;
    std::atomic<bool> otherStarted{false};
    auto note = [&](const char* name) {
        const std::lock_guard<std::mutex> lock(m);
        started.push_back(name);
    };
    std::atomic<bool> a1Started{false};
    std::vector<std::uint64_t> n;
    // a1 occupies one worker and key 1 until b1 starts, so only the second worker has a choice to
    // make.
    n.push_back(pool.Post([&] {
        note("a1");
        a1Started = true;
        while (!otherStarted) std::this_thread::yield();
    }, 1));
    pool.Let(n[0]);
    while (!a1Started) std::this_thread::yield();
    // The rest may start at once, while a1 runs.
    n.push_back(pool.Post([&] { note("a2"); }, 1));
    n.push_back(pool.Post([&] { note("a3"); }, 1));
    n.push_back(pool.Post([&] {
        note("b1");
        otherStarted = true;
    }, 2));
    // Letting them together makes a2, a3 and b1 candidates at the same moment: a2 is the oldest,
    // and b1 goes first only because key 1 is at work.
    pool.LetAll();
    for (const std::uint64_t k : n) AwaitEnd(pool, k);
    // Stop joins the threads, so started can be read below without the lock.
    pool.Stop();
    ASSERT_EQ(started.size(), 4u);
    const auto at = [&](const char* name) { return std::find(started.begin(), started.end(), name) - started.begin(); };
    EXPECT_LT(at("b1"), at("a2"));
}
