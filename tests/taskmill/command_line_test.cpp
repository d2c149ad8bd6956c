// The output name comes from the first word of the command line as the suite
// splits it; on Windows that is the raw command line.
#include <gtest/gtest.h>

#include "tests/support/conditions.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"
#include "tests/taskmill/taskmill_case.h"

namespace tm_test {
namespace {

TEST(TaskmillCommandLine, QuotedStretchesMakeOneOutputName) {
    if (!ts::IsWindowsBuild()) GTEST_SKIP() << "POSIX hands over an argument vector";
    const struct {
        const char* tail;
        const char* outputName;
    } cases[] = {
        {"'my out' other", "my out.bat"},
        {"  \"a 'b\"c  d", "a 'bc.bat"},
        {"\"\" second", ".bat"},
    };
    for (const auto& c : cases) {
        ts::TempDir dir;
        ts::WriteFile(dir / "TaskList.Txt", L({"echo one"}));
        const auto result = ts::RunRaw(ts::ProgramPath("TASKMILL_EXE"), c.tail, dir.Path());
        EXPECT_EQ(result.exitCode, 0) << c.tail;
        EXPECT_EQ(ts::ReadFile(dir / c.outputName), L({"echo one", "Exit"})) << c.tail;
    }
}

}  // namespace
}  // namespace tm_test
