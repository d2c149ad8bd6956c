// A batch script that calls Taskmill until the task list is done and runs
// each batch file it writes, as the program is meant to be used: the output
// file is never deleted between runs.
#include <gtest/gtest.h>

#include "tests/support/conditions.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"
#include "tests/taskmill/taskmill_case.h"

namespace tm_test {
namespace {

TEST(TaskmillBatch, ALoopPerformsEveryTaskOnceInOrderAndStopsAtTheEnd) {
    if (!ts::HasCommandInterpreter()) GTEST_SKIP() << "needs the command interpreter";
    ts::TempDir dir;
    ts::WriteFile(dir / "TaskList.Txt", L({
        "echo one",
        "==========",
        "2",
        "echo two",
        "  echo three",
        "",
        "@absent x",
        "@say four five",
        "@empty",
        "echo six",
    }));
    ts::WriteFile(dir / "say.bat", L({"echo %A", "echo %B"}));
    ts::WriteFile(dir / "empty.bat", "");
    // The child interpreter is started with /q so that it does not echo the
    // commands it runs; otherwise this is the loop of the documentation.
    ts::WriteFile(dir / "loop.bat", L({
        "@echo off",
        ":next",
        "\"" + ts::ProgramPath("TASKMILL_EXE") + "\" step",
        "if errorlevel 1 goto done",
        "cmd /q /c step.bat",
        "goto next",
        ":done",
        "echo finished",
    }));
    const auto result = ts::RunBatch(dir / "loop.bat", dir.Path());
    EXPECT_EQ(result.output, L({"one", "two", "three", "Error: The requested template file (absent.bat) was not found,",
                                " so the tasklist.txt line has been skipped.", "four", "five", "six", "finished"}));
    EXPECT_EQ(ts::ReadFile(dir / "TaskList.Dat"), L({"8"}));
    EXPECT_EQ(ts::ReadFile(dir / "step.bat"), L({"echo six", "Exit"}));
}

}  // namespace
}  // namespace tm_test
