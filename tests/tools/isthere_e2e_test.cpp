// Isthere as a batch script meets it: the exit code, and no output except
// the help lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/conditions.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"
#include "tests/tools/tool_support.h"

namespace {

using tools_test::CrLf;

const std::string kHelp = CrLf({
    "Invoke with: Isthere  DirName",
    "The program sets the DOS errorlevel = ",
    "   0 : if the directory exists.",
    "   1 : if it does not.",
    "   2 : if these help lines are produced.",
});

class IsthereTest : public ::testing::Test {
protected:
    // The directory with a space in its name serves the argument-splitting tests, and the file
    // gives a path that exists without being a directory.
    void SetUp() override {
        ts::MakeDirs(dir_ / "sub");
        ts::MakeDirs(dir_ / "My Dir");
        ts::WriteFile(dir_ / "sub/file.txt", "text");
    }
    ts::RunResult Probe(const std::vector<std::string>& args) {
        return ts::Run(program_, args, dir_.Path());
    }
    // Runs with one argument and checks that nothing is printed.
    int ExitCodeFor(const std::string& arg) {
        // The check for silence means this helper does not suit runs that print the help lines;
        // those go through Probe.
        const auto r = Probe({arg});
        EXPECT_EQ(r.output, "") << arg;
        return r.exitCode;
    }
    ts::TempDir dir_;
    std::string program_ = ts::ProgramPath("ISTHERE_EXE");
};

TEST_F(IsthereTest, ExistingDirectoryWithOrWithoutTrailingSeparatorGivesZero) {
    EXPECT_EQ(ExitCodeFor(dir_ / "sub"), 0);
    // "/" binds tighter than "+", so the separator is added to the end of the joined path.
    EXPECT_EQ(ExitCodeFor(dir_ / "sub" + ts::Sep()), 0);
    EXPECT_EQ(ExitCodeFor(dir_ / "My Dir"), 0);
    EXPECT_EQ(ExitCodeFor(dir_.Path()), 0);
}

TEST_F(IsthereTest, RootDirectoryGivesZero) {
    // The first three characters of a path with a drive are its root: "C:\Temp\x" gives "C:\".
    const std::string root = ts::HasDrives() ? dir_.Path().substr(0, 3) : "/";
    EXPECT_EQ(ExitCodeFor(root), 0);
}

TEST_F(IsthereTest, FileMissingPathOrEmptyArgumentGivesOne) {
    EXPECT_EQ(ExitCodeFor(dir_ / "sub/file.txt"), 1);
    EXPECT_EQ(ExitCodeFor(dir_ / "missing"), 1);
    EXPECT_EQ(ExitCodeFor(dir_ / "missing/sub"), 1);
    // Taken as a search pattern, "s*" would find "sub"; the 1 shows that the name is used
    // literally.
    EXPECT_EQ(ExitCodeFor(dir_ / "s*"), 1);
    // An empty argument still counts as one, so the answer is 1 and not the 2 of the help lines.
    EXPECT_EQ(ExitCodeFor(""), 1);
}

TEST_F(IsthereTest, MissingDriveGivesOne) {
    if (!ts::HasDrives()) GTEST_SKIP();
    // This relies on the machine having no drive Q.
    EXPECT_EQ(ExitCodeFor("Q:\\"), 1);
}

TEST_F(IsthereTest, RelativePathIsTestedAgainstTheCurrentDirectory) {
    EXPECT_EQ(ExitCodeFor("sub"), 0);
    EXPECT_EQ(ExitCodeFor("."), 0);
    EXPECT_EQ(ExitCodeFor("sub/file.txt"), 1);
    // The file exists only inside "sub", so from the current directory this name is simply
    // missing, whereas the line before names a real file.
    EXPECT_EQ(ExitCodeFor("file.txt"), 1);
}

TEST_F(IsthereTest, HiddenOrReadOnlyDirectoryGivesZero) {
    ts::MakeDirs(dir_ / ".hidden");
    ts::SetHidden(dir_ / ".hidden");
    ts::MakeDirs(dir_ / "locked");
    ts::SetReadOnly(dir_ / "locked", true);
    EXPECT_EQ(ExitCodeFor(dir_ / ".hidden"), 0);
    EXPECT_EQ(ExitCodeFor(dir_ / "locked"), 0);
    ts::SetReadOnly(dir_ / "locked", false);
}

TEST_F(IsthereTest, WrongArgumentCountPrintsTheHelpLinesAndGivesTwo) {
    // The last row is the existing "My Dir" split at its space: two arguments give the help lines
    // whatever they name.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {dir_ / "sub", dir_ / "sub"}, {dir_ / "My", "Dir"}}) {
        const auto r = Probe(args);
        EXPECT_EQ(r.output, kHelp);
        EXPECT_EQ(r.exitCode, 2);
    }
}

TEST_F(IsthereTest, LongArgumentIsUsedWhole) {
    // sub/dd is a directory and sub/d a file: a cut at 255 characters would
    // name the file (or sub itself), the whole argument names the directory.
    ts::MakeDirs(dir_ / "sub/dd");
    ts::WriteFile(dir_ / "sub/d", "file");
    const std::string step = std::string(1, ts::Sep()) + ".";
    // "sub" has 3 characters and each step adds 2, so 125 steps reach exactly 253. A separator and
    // "d" then make 255, and "dd" makes 256, whose first 255 characters are the path of the file.
    std::string steps = "sub";
    while (steps.size() + step.size() <= 253) steps += step;
    // This fills up any remainder with repeated separators; with a two-character step the
    // remainder is 0.
    steps += std::string(253 - steps.size(), ts::Sep());
    const std::string toFile = steps + ts::Sep() + "d", toDir = steps + ts::Sep() + "dd";
    ASSERT_EQ(toFile.size(), 255u);
    EXPECT_EQ(ExitCodeFor(toFile), 1);
    EXPECT_EQ(ExitCodeFor(toDir), 0);
    EXPECT_EQ(ExitCodeFor(toDir + ts::Sep() + "missing"), 1);
    EXPECT_EQ(ExitCodeFor(steps + ts::Sep() + "missing"), 1);
}

TEST_F(IsthereTest, MissingNameAfterALongExistingPathGivesOne) {
    // LP/<243 a>/bbbbbbbb, 255 characters, exists; its missing child lies past them.
    ts::MakeDirs(dir_ / ("LP/" + std::string(243, 'a') + "/bbbbbbbb"));
    const std::string relative = "LP" + std::string(1, ts::Sep()) + std::string(243, 'a') + ts::Sep() + "bbbbbbbb";
    // 2 + 1 + 243 + 1 + 8 = 255. The length matters because a cut there would turn the missing
    // child below into its existing parent and give 0.
    ASSERT_EQ(relative.size(), 255u);
    EXPECT_EQ(ExitCodeFor(relative), 0);
    EXPECT_EQ(ExitCodeFor(relative + ts::Sep() + "nonexistent"), 1);
}

// The command line exactly as typed, split by the programs' own rule.
TEST_F(IsthereTest, RawCommandLineIsSplitByTheSuiteRule) {
    if (!ts::IsWindowsBuild()) GTEST_SKIP();
    // Quotes may open in the middle of a word, so My" "Dir is one argument, while two pairs of
    // empty quotes are two arguments and give the help lines. Tabs and spaces around an argument
    // are dropped.
    const struct {
        std::string tail;
        std::string output;
        int exitCode;
    } cases[] = {
        {"\"\"", "", 1},
        {"\"My Dir\"", "", 0},
        {"'My Dir'", "", 0},
        {"My\" \"Dir", "", 0},
        {"My Dir", kHelp, 2},
        {"\t sub \t", "", 0},
        {"", kHelp, 2},
        {"\"\" \"\"", kHelp, 2},
    };
    // Nothing is reset between rows, since the program is only asked about directories that SetUp
    // made.
    for (const auto& c : cases) {
        const auto r = ts::RunRaw(program_, c.tail, dir_.Path());
        EXPECT_EQ(r.output, c.output) << c.tail;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.tail;
    }
}

}  // namespace
