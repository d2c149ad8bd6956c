// Task lists, templates and counters that another program holds open are
// read as usual: only a file that is not there counts as missing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/conditions.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"
#include "tests/taskmill/held_file.h"
#include "tests/taskmill/taskmill_case.h"

namespace tm_test {
namespace {

TEST(TaskmillHeldFiles, FilesUnderAnotherProgramsReadLockAreRead) {
    if (!ts::HasReadLocks()) GTEST_SKIP() << "no read locks that leave a file readable";
    ts::TempDir dir;
    ts::WriteFile(dir / "TaskList.Txt", L({"echo one", "@t x"}));
    ts::WriteFile(dir / "TaskList.Dat", L({"1"}));
    ts::WriteFile(dir / "t.bat", L({"echo %A"}));
    ReadLockedFile list(dir / "TaskList.Txt"), counter(dir / "TaskList.Dat"), templ(dir / "t.bat");
    ASSERT_TRUE(list.Held() && counter.Held() && templ.Held());
    const auto r = ts::Run(ts::ProgramPath("TASKMILL_EXE"), {"out"}, dir.Path());
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ts::ReadFile(dir / "out.bat"), L({"echo x"}));
    EXPECT_EQ(ts::ReadFile(dir / "TaskList.Dat"), L({"2"}));
    EXPECT_EQ(ts::ReadFile(dir / "TaskList.Txt"), L({"echo one", "@t x"}));
    EXPECT_EQ(ts::ReadFile(dir / "t.bat"), L({"echo %A"}));
}

// Another program keeps the task list and a template open for writing, in
// the share mode of a log writer, while two runs read them.
TEST(TaskmillHeldFiles, TaskListAndTemplateHeldOpenForWritingAreRead) {
    ts::TempDir dir;
    // The holder writes "held" and a line feed over the start of each file.
    ts::WriteFile(dir / "TaskList.Txt", "held\n" + L({"echo two", "@t x"}));
    ts::WriteFile(dir / "TaskList.Dat", L({"1"}));
    ts::WriteFile(dir / "t.bat", "held\n" + L({"echo %A"}));
    const std::string holdOpen = ts::ProgramPath("HOLD_OPEN_EXE");
    const std::vector<std::string> held = {"TaskList.Txt", "t.bat"};
    std::vector<std::thread> holders;
    for (const auto& name : held)
        holders.emplace_back([&, name] {
            ts::Run(holdOpen, {dir / name, dir / (name + ".ready"), dir / "release"}, dir.Path());
        });
    bool ready = false;
    for (int wait = 0; wait < 1500 && !ready; ++wait) {
        ready = ts::Exists(dir / "TaskList.Txt.ready") && ts::Exists(dir / "t.bat.ready");
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ts::RunResult first, second;
    std::string firstBatch;
    if (ready) {
        first = ts::Run(ts::ProgramPath("TASKMILL_EXE"), {"out"}, dir.Path());
        firstBatch = ts::Exists(dir / "out.bat") ? ts::ReadFile(dir / "out.bat") : "(none)";
        second = ts::Run(ts::ProgramPath("TASKMILL_EXE"), {"out"}, dir.Path());
    }
    ts::WriteFile(dir / "release", "");
    for (auto& holder : holders) holder.join();
    ASSERT_TRUE(ready) << "the holders did not start";
    EXPECT_EQ(first.output, "");
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(firstBatch, L({"echo two", "Exit"}));
    EXPECT_EQ(second.output, "");
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(ts::ReadFile(dir / "out.bat"), "held\r\n" + L({"echo x"}));
    EXPECT_EQ(ts::ReadFile(dir / "TaskList.Dat"), L({"3"}));
}

}  // namespace
}  // namespace tm_test
