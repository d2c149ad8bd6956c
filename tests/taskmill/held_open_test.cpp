// Task lists, templates and counters that another program holds open are
// read as usual: only a file that is not there counts as missing.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tm_test
