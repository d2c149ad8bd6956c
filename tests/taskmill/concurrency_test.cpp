// Two loops that run Taskmill in one folder at the same time, each with its
// own output name, share the task list between them: every task is performed
// by exactly one of them, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/lock.h"
#include "tests/support/conditions.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"
#include "tests/taskmill/held_file.h"
#include "tests/taskmill/taskmill_case.h"

namespace tm_test {
namespace {

// Runs Taskmill until the list is exhausted; each batch file it writes is
// "performed" by taking its first line, right after the run that wrote it.
// The other loop starts its runs meanwhile, so the read must not hand the
// file to them (an inherited handle would keep this loop's next run from
// replacing it).
std::vector<std::string> Loop(const std::string& dir, const std::string& outputName, int& lastExitCode) {
    const std::string program = ts::ProgramPath("TASKMILL_EXE");
    std::vector<std::string> performed;
    for (;;) {
        const ts::RunResult r = ts::Run(program, {outputName}, dir);
        lastExitCode = r.exitCode;
        if (r.exitCode != 0 || !r.output.empty()) break;
        const std::string batch = ReadPrivately(ts::Join(dir, outputName + ".bat"));
        performed.push_back(batch.substr(0, batch.find("\r\n")));
    }
    return performed;
}

TEST(TaskmillConcurrency, TwoLoopsInOneFolderPerformEveryTaskOnce) {
    // Under Wine every run is a process of its own, started through the
    // server, so fewer tasks keep the test's time within bounds.
    const int tasks = ts::IsWindowsBuild() ? 120 : 400;
    ts::TempDir dir;
    std::vector<std::string> list;
    for (int i = 1; i <= tasks; ++i) list.push_back("echo task " + std::to_string(i));
    ts::WriteFile(dir / "TaskList.Txt", L(list));

    int exitA = -1, exitB = -1;
    std::vector<std::string> byA, byB;
    std::thread a([&] { byA = Loop(dir.Path(), "stepA", exitA); });
    std::thread b([&] { byB = Loop(dir.Path(), "stepB", exitB); });
    a.join();
    b.join();

    EXPECT_EQ(exitA, 1);
    EXPECT_EQ(exitB, 1);
    std::map<std::string, int> times;
    for (const auto* by : {&byA, &byB})
        for (const auto& line : *by) ++times[line];
    std::map<std::string, int> once;
    for (const auto& line : list) once[line] = 1;
    EXPECT_EQ(times, once);
    EXPECT_EQ(byA.size() + byB.size(), static_cast<std::size_t>(tasks));
    EXPECT_EQ(ts::ReadFile(dir / "TaskList.Dat"), L({std::to_string(tasks)}));
    // Each loop performed its tasks in list order.
    for (const auto* by : {&byA, &byB}) {
        std::vector<int> numbers;
        for (const auto& line : *by) numbers.push_back(std::stoi(line.substr(10)));
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    }
}

// The lock file stays locked by this test for longer than a run waits.
TEST(TaskmillConcurrency, RunThatCannotTakeTheLockInTimeEndsWithTheRuntimeErrorReport) {
    ts::TempDir dir;
    ts::WriteFile(dir / "TaskList.Txt", L({"echo one"}));
    ts::WriteFile(dir / "out.bat", L({"old"}));
    plat::FileLock held;
    ASSERT_TRUE(held.Acquire(dir / "TaskList.Lck", std::chrono::milliseconds(0)));
    const ts::RunResult r = ts::Run(ts::ProgramPath("TASKMILL_EXE"), {"out"}, dir.Path());
    held.Release();
    EXPECT_TRUE(r.output.starts_with("Runtime error 33 at 0x")) << r.output;
    EXPECT_EQ(r.output.size(), std::string("Runtime error 33 at 0x12345678\r\n").size());
    EXPECT_EQ(r.exitCode, 33);
    EXPECT_EQ(ts::ReadFile(dir / "out.bat"), L({"old"}));
    EXPECT_FALSE(ts::Exists(dir / "TaskList.Dat"));
}

}  // namespace
}  // namespace tm_test
