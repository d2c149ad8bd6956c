// The pool's one rule for order: a task starts only when no earlier
// unfinished task conflicts with what it declared. The pool starts tasks only
// when the test lets them, so each interleaving is decided here, not by the
// timing of the machine.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_parts.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/work_pool.h"

namespace {

// The test runner's time-out ends a wait that never ends.
void AwaitEnd(WorkPool& pool, std::uint64_t number) {
    while (!pool.Ended(number)) std::this_thread::yield();
}

Effects Copy(const std::string& from, const std::string& to) { return Effects{.reads = {from}, .writes = {to}}; }

class Log {
public:
    void Add(const std::string& what) {
        const std::lock_guard<std::mutex> lock(m_);
        lines_.push_back(what);
    }
    std::vector<std::string> Lines() {
        const std::lock_guard<std::mutex> lock(m_);
        return lines_;
    }

private:
    std::mutex m_;
    std::vector<std::string> lines_;
};

// Both directions of CopyB over one file, the second let first: it waits for
// the first, whose target it reads; a copy of another file does not.
TEST(PoolEffects, TheSecondDirectionWaitsForTheFirstOverTheSameFile) {
    WorkPool pool(4, WorkPool::Start::WhenLet);
    Log log;
    const auto oneToTwo = pool.Post([&] { log.Add("1to2"); }, 2, Copy("d1/f", "d2/f"));
    const auto other = pool.Post([&] { log.Add("other"); }, 2, Copy("d1/g", "d2/g"));
    const auto twoToOne = pool.Post([&] { log.Add("2to1"); }, 1, Copy("d2/f", "d1/f"));
    pool.Let(twoToOne);
    EXPECT_FALSE(pool.MayStartNow(twoToOne));
    pool.Let(other);
    AwaitEnd(pool, other);
    EXPECT_FALSE(pool.Ended(twoToOne));
    pool.Let(oneToTwo);
    AwaitEnd(pool, twoToOne);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"other", "1to2", "2to1"}));
}

struct Case {
    const char* name;
    Effects first, second;
    bool waits;
};

TEST(PoolEffects, WhatConflicts) {
    const std::vector<Case> cases = {
        {"two reads of one file", {{"a/f"}, {}, {}, {}}, {{"a/f"}, {}, {}, {}}, false},
        {"a read after a write", {{}, {"a/f"}, {}, {}}, {{"a/f"}, {}, {}, {}}, true},
        {"a write after a read", {{"a/f"}, {}, {}, {}}, {{}, {"a/f"}, {}, {}}, true},
        {"two writes of one file", {{}, {"a/f"}, {}, {}}, {{}, {"a/f"}, {}, {}}, true},
        {"writes of two files of a directory", {{}, {"a/f"}, {}, {}}, {{}, {"a/g"}, {}, {}}, false},
        {"a list of a directory after a write in it", {{}, {"a/f"}, {}, {}}, {{}, {}, {"a"}, {}}, true},
        {"a write in a directory after its list", {{}, {}, {"a"}, {}}, {{}, {"a/f"}, {}, {}}, true},
        {"a list of the directory above a write", {{}, {"a/b/f"}, {}, {}}, {{}, {}, {"a"}, {}}, false},
        {"a removed directory after a write below it", {{}, {"a/b/f"}, {}, {}}, {{}, {}, {}, {"a"}}, true},
        {"a write below a directory being made", {{}, {}, {}, {"a/b"}}, {{}, {"a/b/c/f"}, {}, {}}, true},
        {"a directory of a longer name", {{}, {}, {}, {"a/b"}}, {{}, {"a/bc/f"}, {}, {}}, false},
        {"a list of the parent of a directory made", {{}, {}, {}, {"a/b"}}, {{}, {}, {"a"}, {}}, true},
        {"nothing declared", {}, {{}, {"a/f"}, {}, {}}, false},
    };
    for (const Case& c : cases) {
        WorkPool pool(2, WorkPool::Start::WhenLet);
        const auto first = pool.Post([] {}, 0, c.first);
        const auto second = pool.Post([] {}, 0, c.second);
        pool.Let(second);
        if (c.waits) {
            EXPECT_FALSE(pool.MayStartNow(second)) << c.name;
            EXPECT_FALSE(pool.Ended(second)) << c.name;
        } else {
            // It ends while the first has not even started.
            AwaitEnd(pool, second);
        }
        pool.Let(first);
        AwaitEnd(pool, second);
    }
}

// The run's thread waits only for the tasks that touch what it touches.
TEST(PoolEffects, TheRunThreadWaitsOnlyForWhatItTouches) {
    WorkPool pool(2, WorkPool::Start::WhenLet);
    std::atomic<bool> copied{false};
    const auto copy = pool.Post([&] { copied = true; }, 0, Copy("d1/f", "d2/f"));
    const auto blocked = pool.Post([] {}, 0, Copy("d1/g", "d2/g"));
    EXPECT_TRUE(pool.WaitFor(Effects{.writes = {"d1/h"}}));
    EXPECT_FALSE(copied.load());
    pool.Let(copy);
    EXPECT_TRUE(pool.WaitFor(Effects{.writes = {"d1/f"}}));
    EXPECT_TRUE(copied.load());
    pool.Let(blocked);
    AwaitEnd(pool, blocked);
}

// A task that keeps its effects (a copy that failed, to be tried again in its
// retirement) holds back what conflicts with it until it is finished.
TEST(PoolEffects, KeptEffectsHoldBackTheConflictingTasks) {
    WorkPool pool(2, WorkPool::Start::WhenLet);
    const auto failed = pool.Post([] { WorkPool::KeepEffects(); }, 0, Copy("d1/f", "d2/f"));
    const auto after = pool.Post([] {}, 0, Copy("d2/f", "d1/f"));
    pool.Let(failed);
    pool.Let(after);
    while (pool.WaitFor(Effects{.writes = {"d2/f"}})) std::this_thread::yield();
    EXPECT_FALSE(pool.Ended(failed));
    EXPECT_FALSE(pool.MayStartNow(after));
    pool.Finish(failed);
    AwaitEnd(pool, after);
}

class FirstFailure : public ::testing::Test {
protected:
    void SetUp() override {
        Options().Terminate = true;
        StartWorkers(3, WorkPool::Start::WhenLet);
    }
    void TearDown() override {
        SettleJobs();
        StopWorkers();
        Options().Terminate = false;
    }
    ts::RunParts parts_;
};

// Copies c1 and c2 into one directory, c3 into another; c3 starts first and
// fails, c1 fails, and c1's second attempt, in its retirement, succeeds. A
// hold of the pool by each failure, released by each retirement, kept c2
// from ever starting: the run waited for it for ever. With the first failed
// task's number, c2 leaves its attempt to its retirement, and the
// retirements run in the order of a run on one thread.
TEST_F(FirstFailure, WorkAfterAFailureIsDoneInItsRetirementInOrder) {
    Log log;
    const std::thread::id runThread = std::this_thread::get_id();
    std::atomic<int> attempts[4] = {};
    auto copy = [&](int i, bool fails) {
        return [&, i, fails] {
            ++attempts[i];
            const bool here = std::this_thread::get_id() == runThread;
            if (fails && !here) WorkFailed(MayEndRun::Yes);
            return Retirement([&, i, here] { log.Add("c" + std::to_string(i) + (here ? " here" : " worker")); });
        };
    };
    HandOut(copy(1, true), Copy("s/1", "x/1"), 7);
    HandOut(copy(2, false), Copy("s/2", "x/2"), 7);
    HandOut(copy(3, true), Copy("s/3", "y/3"), 8);
    WorkPool& pool = *Workers();
    pool.Let(3);
    while (attempts[3] == 0) std::this_thread::yield();
    pool.Let(1);
    while (attempts[1] == 0) std::this_thread::yield();
    pool.Let(2);
    SettleJobs();
    // c2 ran after the first failure: its attempt came in its retirement.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"c1 worker", "c2 here", "c3 worker"}));
    EXPECT_EQ(attempts[2].load(), 1);
}

// Small copies go to one worker together: after the one that fails, the rest
// of the batch are tried in their retirements, as a run on one thread would
// have tried them only after the failure was taken in.
TEST_F(FirstFailure, TheRestOfABatchAfterAFailureIsDoneInItsRetirements) {
    Log log;
    for (int i = 1; i <= 4; ++i)
        HandOutSmall([&, i] {
            const bool inTask = WorkPool::CurrentTask() != 0;
            if (i == 2 && inTask) WorkFailed(MayEndRun::Yes);
            return Retirement([&, i, inTask] { log.Add("c" + std::to_string(i) + (inTask ? " task" : " retirement")); });
        }, Copy("s/" + std::to_string(i), "x/" + std::to_string(i)), 10, 8);
    HandOut([] { return Retirement(); }, Copy("s/5", "y/5"));
    Workers()->LetAll();
    SettleJobs();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"c1 task", "c2 task", "c3 retirement", "c4 retirement"}));
}

TEST(NoThreads, APoolStartsAsManyThreadsAsTheSystemGives) {
    LimitThreadsForTesting(3);
    {
        WorkPool pool(8);
        EXPECT_EQ(pool.Threads(), 3u);
        std::atomic<int> ran{0};
        std::vector<std::uint64_t> n;
        for (int i = 0; i < 20; ++i) n.push_back(pool.Post([&] { ++ran; }));
        for (const std::uint64_t k : n) AwaitEnd(pool, k);
        EXPECT_EQ(ran.load(), 20);
    }
    LimitThreadsForTesting(0);
    const ts::RunParts parts;
    StartWorkers(8);
    EXPECT_EQ(Workers(), nullptr);
    int taken = 0;
    HandOut([&] { return Retirement([&] { ++taken; }); });
    EXPECT_EQ(taken, 1);
    LimitThreadsForTesting(UINT_MAX);
    StopWorkers();
}

}  // namespace
