// Failing file operations end the run with the run-time error report and
// leave the counter and the output batch file as they were.
#include <gtest/gtest.h>

#include "tests/support/conditions.h"
#include "tests/taskmill/taskmill_case.h"

namespace tm_test {
namespace {

const std::string Denied = L({"Runtime error 5 at 0x........"});

class FailedWrites : public ::testing::TestWithParam<Case> {};
TEST_P(FailedWrites, EndTheRunWithTheErrorNumber) { RunCase(GetParam()); }

// In the first case the counter stands at 1, and a run that ignored the failure would move it to
// 2. In the second the log fails although the template is readable, and out.bat must still hold
// "old".
INSTANTIATE_TEST_SUITE_P(Taskmill, FailedWrites, ::testing::Values(
    Case{"OutputFileThatIsADirectory",
         {{"TaskList.Txt", L({"echo one", "echo two"})}, {"TaskList.Dat", L({"1"})}, {"out.bat", "<directory>"}},
         Denied, 5, {}},
    Case{"LogThatCanNeitherBeAppendedToNorCreated",
         {{"TaskList.Txt", L({"@t a b"})}, {"t.bat", L({"%A"})}, {"out.bat", L({"old"})},
          {"MasterRecord.Txt", "<directory>"}},
         Denied, 5, {}}),
    CaseName());

class UnreadableFiles : public ::testing::TestWithParam<Case> {};
TEST_P(UnreadableFiles, EndTheRunWithTheErrorNumberAndWriteNothing) {
    // The superuser reads files whatever their mode, so these cases could not fail as expected.
    if (!ts::CanMakeUnreadableFiles()) GTEST_SKIP() << "needs an ordinary user, for whom permissions hold";
    RunCase(GetParam());
}

// The counter at 1 selects the second line, "@t x", so the run needs list, counter and template,
// and %A becomes x.
const Files Readable = {{"TaskList.Txt", L({"echo one", "@t x", "echo three"})}, {"TaskList.Dat", L({"1"})},
                        {"t.bat", L({"echo %A"})}, {"out.bat", L({"old"})}, {"notes.txt", "n"}};

// The first case is the control: notes.txt, which the task does not use, is unreadable, and the
// run still writes "echo x" and counts to 2. Each later case withholds one needed file.
INSTANTIATE_TEST_SUITE_P(Taskmill, UnreadableFiles, ::testing::Values(
    Case{"AllReadablePerformsTheTask", Readable, "", 0,
         {{"out.bat", L({"echo x"})}, {"TaskList.Dat", L({"2"})}}, {"out"}, {"notes.txt"}},
    Case{"CounterIsNotTakenAsZero", Readable, Denied, 5, {}, {"out"}, {"TaskList.Dat"}},
    Case{"TaskListIsNotTakenAsMissing", Readable, Denied, 5, {}, {"out"}, {"TaskList.Txt"}},
    Case{"TemplateIsNotTakenAsMissing", Readable, Denied, 5, {}, {"out"}, {"t.bat"}}),
    CaseName());

}  // namespace
}  // namespace tm_test
