// HOPTO as a batch script meets it: the batch file next to the program, the
// usage lines and the write-failure report, and the exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/conditions.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"
#include "tests/tools/tool_support.h"

namespace {

using tools_test::CrLf;

// Only the first line varies with the reason, so a usage run can be compared as whole output, down
// to the last CR LF.
std::string Usage(const std::string& reason) {
    return CrLf({"Halting because: " + reason, "Invoke with: HOPTO DriveLetter:PathName",
                 "  to change drive & directory to that path.", "  For example: HOPTO C:\\temp."});
}

const std::string kOneParameter = Usage("HOPTO takes one parameter");
const std::string kIllegal = Usage("Illegal drive:directory specification.");

class HoptoTest : public ::testing::Test {
protected:
    // The current directory is work_, not the program's bin_, so a batch file written relative to
    // the current directory would not turn up at BatchFile().
    ts::RunResult Hop(const std::vector<std::string>& args) { return ts::Run(program_, args, work_); }
    std::string BatchFile() const { return bin_ + ts::Sep() + "WayhopTemp.Bat"; }
    // Runs with the arguments and expects the usage lines and no batch file.
    void ExpectUsage(const std::vector<std::string>& args, const std::string& usage) {
        const auto r = Hop(args);
        EXPECT_EQ(r.output, usage) << (args.empty() ? "(none)" : args[0]);
        EXPECT_EQ(r.exitCode, 1);
        // This holds only while no earlier run in the same test has succeeded. Tests that start
        // with a batch file in place compare its contents instead.
        EXPECT_FALSE(ts::Exists(BatchFile()));
    }
    // Runs with one argument and expects exactly this batch file.
    void ExpectBatch(const std::string& arg, const std::string& batch) {
        const auto r = Hop({arg});
        EXPECT_EQ(r.output, "") << arg;
        EXPECT_EQ(r.exitCode, 0) << arg;
        EXPECT_EQ(ts::ReadFile(BatchFile()), batch) << arg;
    }
    // Members are initialised in the order they are declared: bin_ and work_ need dir_, and
    // program_ needs bin_. Reordering them would use a member before it exists.
    ts::TempDir dir_;
    std::string bin_ = dir_ / "bin";
    // The comma operator creates the directory first and then yields its path. bin_ needs no such
    // step because CopyProgram creates its target directory.
    std::string work_ = (ts::MakeDirs(dir_ / "work"), dir_ / "work");
    std::string program_ = tools_test::CopyProgram("HOPTO_EXE", bin_);
};

TEST_F(HoptoTest, WrongArgumentCountPrintsUsageAndWritesNothing) {
    ExpectUsage({}, kOneParameter);
    // The first argument would be valid alone, so the count is checked before the drive. This is
    // what an unquoted path with a space turns into.
    ExpectUsage({"D:\\My", "Files"}, kOneParameter);
    ExpectUsage({"c:\\a", "c:\\b", "c:\\c"}, kOneParameter);
}

TEST_F(HoptoTest, ArgumentWithoutColonInSecondPlacePrintsUsage) {
    // "c" is too short to have a second character, and ":\temp" has its colon in first place.
    for (const char* arg : {"", "c", "\\\\server\\share", "temp", "D\\temp", ":\\temp"})
        ExpectUsage({arg}, kIllegal);
}

TEST_F(HoptoTest, DriveAndPathAreWrittenAsTwoLines) {
    // The character before the colon is upper-cased on its own line, and all that follows goes
    // upper-cased between the quotes, even when that is nothing ("C:") or has no leading
    // backslash. The drive character need not be a letter ("1:"), and bytes above 127 stay as they
    // are. Each "%" is doubled because the interpreter reads "%%" in a batch file as one "%".
    const struct {
        std::string arg, batch;
    } cases[] = {
        {"c:\\temp", "C:\r\ncd \"\\TEMP\"\r\n"},
        {"d:\\My Files\\x", "D:\r\ncd \"\\MY FILES\\X\"\r\n"},
        {"C:", "C:\r\ncd \"\"\r\n"},
        {"C:temp", "C:\r\ncd \"TEMP\"\r\n"},
        {"1:\\x", "1:\r\ncd \"\\X\"\r\n"},
        {"e:\\dir\\", "E:\r\ncd \"\\DIR\\\"\r\n"},
        {"f:\\caf\xE9\\m\xFC" "ller", "F:\r\ncd \"\\CAF\xE9\\M\xFC" "LLER\"\r\n"},
        {"d:\\h\\100% done", "D:\r\ncd \"\\H\\100%% DONE\"\r\n"},
        {"d:\\%comspec%", "D:\r\ncd \"\\%%COMSPEC%%\"\r\n"},
        {"d:\\a & echo b | c > d", "D:\r\ncd \"\\A & ECHO B | C > D\"\r\n"},
    };
    for (const auto& c : cases) ExpectBatch(c.arg, c.batch);
}

TEST_F(HoptoTest, LongArgumentIsWrittenWhole) {
    // With the three characters of "c:\" the arguments are 259, 303 and 5003 long, so a cut at 255
    // would shorten each of them.
    for (const std::size_t length : {256u, 300u, 5000u})
        ExpectBatch("c:\\" + std::string(length, 'x'), "C:\r\ncd \"\\" + std::string(length, 'X') + "\"\r\n");
}

// An argument with a double quote cannot be passed through the C runtime's
// quoting on Windows; the suite's own rule takes it in single quotes.
TEST_F(HoptoTest, DoubleQuoteOrControlCharacterInTheArgumentPrintsUsage) {
    // The planted text shows that a refused argument leaves the file alone, which ExpectUsage
    // could not tell since it wants no file at all.
    ts::WriteFile(BatchFile(), "before\r\n");
    // In "\":\\x" the colon does stand in second place, so only the check for the quote can refuse
    // it.
    for (const std::string arg : {"D:\\H\" & echo INJECTED-1 & rem ", "c:\\a\"b", "\":\\x", "c:\\a\nb", "c:\\a\tb"}) {
        const auto r = ts::IsWindowsBuild() ? ts::RunRaw(program_, "'" + arg + "'", work_) : Hop({arg});
        EXPECT_EQ(r.output, kIllegal) << arg;
        EXPECT_EQ(r.exitCode, 1) << arg;
        EXPECT_EQ(ts::ReadFile(BatchFile()), "before\r\n") << arg;
    }
}

// The batch file's path is longer than the texts the program keeps.
TEST_F(HoptoTest, BatchFileInADeepProgramDirectoryGetsItsWholePath) {
    const std::string name = "WayhopTemp.Bat";
    // 257 characters: past 255, short of the 260 that needs Windows' long form.
    const std::size_t filler = 257 - dir_.Path().size() - 2 - name.size();
    const std::string deepBin = dir_ / std::string(filler, 'd');
    const std::string program = tools_test::CopyProgram("HOPTO_EXE", deepBin);
    const std::string batch = deepBin + ts::Sep() + name;
    ASSERT_EQ(batch.size(), 257u);
    const auto r = ts::Run(program, {"c:\\x"}, work_);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ts::ReadFile(batch), "C:\r\ncd \"\\X\"\r\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(deepBin)) names.push_back(entry.path().filename().string());
    // The iterator's order is unspecified. The expected list is in sorted order only while the
    // program's file name sorts before the batch file's.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{std::filesystem::path(program).filename().string(), name}));
}

TEST_F(HoptoTest, BatchFileLandsInTheProgramDirectoryNotTheCurrentOne) {
    ExpectBatch("c:\\temp", "C:\r\ncd \"\\TEMP\"\r\n");
    EXPECT_EQ(ts::DumpTree(work_), "");
}

TEST_F(HoptoTest, SecondRunReplacesTheWholeFile) {
    // The long path comes first, so that leftover text would show behind the shorter second one.
    ExpectBatch("c:\\a\\much\\longer\\path\\than\\the\\next", "C:\r\ncd \"\\A\\MUCH\\LONGER\\PATH\\THAN\\THE\\NEXT\"\r\n");
    ExpectBatch("d:", "D:\r\ncd \"\"\r\n");
}

TEST_F(HoptoTest, UsageRunLeavesThePreviousFileUnchanged) {
    ExpectBatch("c:\\temp", "C:\r\ncd \"\\TEMP\"\r\n");
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"temp"}, {"a:", "b:"}}) {
        const auto r = Hop(args);
        EXPECT_EQ(r.exitCode, 1);
        // The earlier jump is still there after a failed run, so a script has to test the exit
        // code before it calls the batch file.
        EXPECT_EQ(ts::ReadFile(BatchFile()), "C:\r\ncd \"\\TEMP\"\r\n");
    }
}

// Checks the write-failure report: the address is the one variable part.
void ExpectWriteFailure(const ts::RunResult& r, const std::string& text) {
    EXPECT_EQ(r.exitCode, 217);
    const auto lines = tools_test::SplitCrLf(r.output);
    // ASSERT returns from this helper only; the calling test goes on, so its later clean-up still
    // runs. The four lines are the heading, the text, the path and an empty line.
    ASSERT_EQ(lines.size(), 4u) << r.output;
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("An unhandled exception occurred at 0x[0-9A-F]{8} :")))
        << lines[0];
    EXPECT_EQ(lines[1], text);
    const std::string tail = std::string(1, ts::Sep()) + "bin" + ts::Sep() + "WayhopTemp.Bat";
    EXPECT_EQ(lines[2].substr(0, 2), "  ");
    // Only the end of the path is fixed. What stands between the two leading spaces and the "bin"
    // directory is left open.
    EXPECT_TRUE(lines[2].size() > tail.size() && lines[2].ends_with(tail)) << lines[2];
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(r.output.substr(r.output.size() - 4), "\r\n\r\n");
}

TEST_F(HoptoTest, BatchFilePathThatIsADirectoryEndsWith217Report) {
    // A directory under the batch file's name cannot be opened for writing by any account, so
    // unlike the read-only tests this one needs no probe.
    ts::MakeDirs(BatchFile());
    ExpectWriteFailure(Hop({"c:\\temp"}), "Access denied");
    EXPECT_EQ(ts::DumpTree(bin_ + ts::Sep() + "WayhopTemp.Bat"), "");
}

TEST_F(HoptoTest, ReadOnlyBatchFileEndsWith217ReportAndStaysAsItWas) {
    if (!tools_test::ReadOnlyFileRefusesWrites(dir_.Path())) GTEST_SKIP();
    ts::WriteFile(BatchFile(), "old\r\n");
    ts::SetReadOnly(BatchFile(), true);
    ExpectWriteFailure(Hop({"c:\\temp"}), "Access denied");
    EXPECT_EQ(ts::ReadFile(BatchFile()), "old\r\n");
    // Windows does not delete read-only files, so the mark comes off before the temporary
    // directory goes away.
    ts::SetReadOnly(BatchFile(), false);
}

TEST_F(HoptoTest, ReadOnlyProgramDirectoryEndsWith217Report) {
    if (!tools_test::ReadOnlyDirectoryRefusesNewFiles(dir_.Path())) GTEST_SKIP();
    ts::SetReadOnly(bin_, true);
    const auto r = Hop({"c:\\temp"});
    // The mark is cleared before anything is checked, so no outcome of the checks can leave the
    // directory locked.
    ts::SetReadOnly(bin_, false);
    ExpectWriteFailure(r, "Access denied");
    EXPECT_FALSE(ts::Exists(BatchFile()));
}

// The command line exactly as typed, split by the programs' own rule.
TEST_F(HoptoTest, RawCommandLineIsSplitByTheSuiteRule) {
    if (!ts::IsWindowsBuild()) GTEST_SKIP();
    // An empty tail gives no argument and fails the count, while "\"\"" gives one empty argument
    // and fails the drive check. Quotes inside a word are dropped and the pieces joined, and a
    // single quote within double quotes is plain text.
    const struct {
        std::string tail, output, batch;
        int exitCode;
    } cases[] = {
        {"D:\\My Files", kOneParameter, "", 1},
        {"", kOneParameter, "", 1},
        {"\"\"", kIllegal, "", 1},
        {"\"d:\\My Files\\x\"", "", "D:\r\ncd \"\\MY FILES\\X\"\r\n", 0},
        {"'d:\\My Files'", "", "D:\r\ncd \"\\MY FILES\"\r\n", 0},
        {"d:\\\"My Files\"\\x", "", "D:\r\ncd \"\\MY FILES\\X\"\r\n", 0},
        {"\"d:\\it's here\"", "", "D:\r\ncd \"\\IT'S HERE\"\r\n", 0},
        {"  \tc:\\temp\t  ", "", "C:\r\ncd \"\\TEMP\"\r\n", 0},
    };
    for (const auto& c : cases) {
        // Planting the text again for each row keeps a batch file from the row before from passing
        // as this row's result.
        ts::WriteFile(BatchFile(), "before\r\n");
        const auto r = ts::RunRaw(program_, c.tail, work_);
        EXPECT_EQ(r.output, c.output) << c.tail;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.tail;
        EXPECT_EQ(ts::ReadFile(BatchFile()), c.exitCode == 0 ? c.batch : "before\r\n") << c.tail;
    }
}

}  // namespace
