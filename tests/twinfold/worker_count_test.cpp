// The number of workers a run starts: by default the processors the run may
// use (at most 8), whatever number "/j" asks for when given. The count is
// shown on standard error only when TWINFOLD_SHOW_WORKERS is set.
#include <string>
#include <vector>

#include "tests/twinfold/twinfold_case.h"

namespace {

class WorkerCount : public tf::TwinfoldTest {
protected:
    void SetUp() override {
        File("a/x.txt", "one");
        File("b/x.txt", "one");
    }
    void TearDown() override { ts::SetEnvironment("TWINFOLD_SHOW_WORKERS", ""); }
    // The output of an update with nothing to do, with the count shown.
    ts::RunResult Shown(const std::string& limiter, const std::vector<std::string>& cpus,
                        const std::vector<std::string>& switches) {
        ts::SetEnvironment("TWINFOLD_SHOW_WORKERS", "1");
        std::vector<std::string> args = {"a/*.*", "b", "Update2"};
        args.insert(args.end(), switches.begin(), switches.end());
        if (limiter.empty()) return Run(args);
        std::vector<std::string> all = {"-c"};
        all.insert(all.end(), cpus.begin(), cpus.end());
        all.push_back(ts::ProgramPath("TWINFOLD_EXE"));
        all.insert(all.end(), args.begin(), args.end());
        return ts::Run(limiter, all, dir_.Path());
    }
};

// An update that finds nothing to do prints nothing.
const std::string Nothing;

struct Case {
    std::vector<std::string> cpus;  // for the limiter, empty for none
    std::vector<std::string> switches;
    unsigned workers;
};

TEST_F(WorkerCount, FollowsTheProcessorsOfTheRunUnlessJobsAreGiven) {
    const std::string limiter = ts::ProcessorLimiter();
    if (limiter.empty()) GTEST_SKIP() << "no way here to keep a run to processors 0 and 1";
    const std::vector<Case> cases = {
        {{"0,1"}, {}, 4},
        {{"0"}, {}, 2},
        {{"0,1"}, {"/j5"}, 5},
        {{"0"}, {"/j12"}, 12},
        {{"0,1"}, {"/j1"}, 1},
    };
    for (const Case& c : cases) {
        const ts::RunResult r = Shown(limiter, c.cpus, c.switches);
        EXPECT_EQ(r.exitCode, 0) << c.cpus[0];
        EXPECT_EQ(r.output, tf::Out({"workers: " + std::to_string(c.workers)}) + Nothing)
            << "processors " << c.cpus[0] << (c.switches.empty() ? "" : " " + c.switches[0]);
    }
}

TEST_F(WorkerCount, JobsSetTheCountOnAnyMachine) {
    for (const std::string j : {"/j1", "/j3", "/j8", "/j20"}) {
        const ts::RunResult r = Shown({}, {}, {j});
        EXPECT_EQ(r.exitCode, 0) << j;
        EXPECT_EQ(r.output, tf::Out({"workers: " + j.substr(2)}) + Nothing) << j;
    }
}

TEST_F(WorkerCount, IsNotShownWithoutTheVariable) {
    const ts::RunResult r = Run({"a/*.*", "b", "Update2"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, Nothing);
}

}  // namespace
