// The calls that only the run's own thread may make end the program, naming
// the call, when a worker makes one; on the run's own thread they run.
#include "twinfold/base/run_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "twinfold/base/messages.h"
#include "twinfold/base/ordered_jobs.h"

namespace {

// Makes one call on a worker of a pool of its own and waits for it.
void OnAWorker(const std::function<void()>& call) {
    WorkPool pool(1);
    std::atomic<bool> ended{false};
    pool.Post([&] {
        call();
        ended = true;
    });
    while (!ended) std::this_thread::yield();
}

struct Call {
    const char* name;
    std::function<void()> call;
};

class RunThreadOnlyCalls : public ::testing::TestWithParam<Call> {};

TEST_P(RunThreadOnlyCalls, EndTheProgramWhenAWorkerMakesThem) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Call& c = GetParam();
    EXPECT_DEATH(OnAWorker(c.call), std::string(c.name) + " called on a worker thread\\.");
}

INSTANTIATE_TEST_SUITE_P(
    Checked, RunThreadOnlyCalls,
    ::testing::Values(Call{"HandOut", [] { HandOut([] { return Retirement(); }); }},
                      Call{"SettleJobs", [] { SettleJobs(); }},
                      Call{"WaitForEffects", [] { WaitForEffects(Effects{}); }},
                      Call{"PrintInOrder", [] { PrintInOrder(""); }}),
    [](const ::testing::TestParamInfo<Call>& info) { return std::string(info.param.name); });

TEST(RunThreadOnly, LetsTheRunsOwnThreadThrough) {
    RunThreadOnly("SettleJobs");
    SettleJobs();
    SUCCEED();
}

}  // namespace
