// The run's own "/log:" file, wherever it lies, is never listed, copied,
// compared or deleted; a log that is no regular file, or that is the control
// file, halts the run before anything is done.
#include <filesystem>

#include "tests/support/terminal.h"
#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

// A device that the program sees as one when it opens it by name (POSIX):
// Wine 8.0 makes an ordinary file named "NUL" in the current directory.
bool OpensDevicesByName() { return !ts::IsWindowsBuild(); }

class OwnLog : public TwinfoldTest {
protected:
    void SetUp() override {
        File("one/a.txt", "A1", 2021);
        File("one/b/c/in.txt", "in1", 2021);
        File("one/b/c/new.txt", "new");
        File("two/a.txt", "A2");
        File("two/b/c/in.txt", "in2");
        File("two/b/c/only2.txt", "gone");
        File("two/old.txt", "gone too");
    }
    // The log holds what it held, then this run's output between its first
    // and last lines.
    void ExpectLogOfRun(const std::string& log, const ts::RunResult& r, const std::string& earlier = {}) {
        const std::string text = ts::ReadFile(P(log));
        EXPECT_EQ(text.rfind(earlier + "Started ", 0), 0u) << text;
        EXPECT_NE(text.find(r.output), std::string::npos) << text;
        EXPECT_NE(text.find("with exit code " + std::to_string(r.exitCode)), std::string::npos) << text;
    }
};

TEST_F(OwnLog, AMirrorWithItsLogInEitherSideLeavesTheLogAloneAndMirrorsTheRest) {
    const struct Case {
        std::string log;   // where the log lies, relative to the scratch directory
        std::string given; // how the command line names it
    } cases[] = {
        {"two/run.log", Rel("two/run.log")},
        {"two/b/c/run.log", Rel("two/b/c/run.log")},
        // Named through another path: it is the same file all the same.
        {"two/b/c/run.log", Rel("one/../two/b/./c/run.log")},
        {"one/run.log", Rel("one/run.log")},
        {"one/b/c/run.log", Rel("one/b/c/run.log")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        SetUp();
        const std::string earlier = "earlier run" + std::string(ts::NativeNewline());
        ts::WriteFile(P(c.log), earlier);
        const auto r = Run({Rel("one/"), "two", "Mirror2", "/r", "/log:" + c.given});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("run.log"), std::string::npos) << r.output;
        ASSERT_TRUE(ts::Exists(P(c.log)));
        ExpectLogOfRun(c.log, r, earlier);
        std::filesystem::remove(ts::FsPath(P(c.log)));
        EXPECT_EQ(Tree("two"), Tree("one"));
        EXPECT_EQ(ts::ReadFile(P("one/b/c/new.txt")), "new");
        std::filesystem::remove_all(ts::FsPath(P("one")));
        std::filesystem::remove_all(ts::FsPath(P("two")));
    }
}

// A file of the log's name that is not the log is a file like any other.
TEST_F(OwnLog, AFileNamedLikeTheLogElsewhereIsHandledAsAnyFile) {
    File("one/b/run.log", "not the log", 2021);
    File("two/run.log", "");
    const auto r = Run({Rel("one/"), "two", "Mirror2", "/r", "/log:" + Rel("two/run.log")});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Copying " + Rel("one/b/run.log")), std::string::npos) << r.output;
    EXPECT_EQ(ts::ReadFile(P("two/b/run.log")), "not the log");
    ExpectLogOfRun("two/run.log", r);
    std::filesystem::remove(ts::FsPath(P("two/run.log")));
    EXPECT_EQ(Tree("two"), Tree("one"));
}

// Another name of the log's file (a hard link) in side 2 is the log all the
// same: where the search tells each entry's identity, it is known by that.
TEST_F(OwnLog, TheLogUnderAnotherNameInASideIsLeftAlone) {
    if (!ts::SearchTellsIdentity()) GTEST_SKIP() << "the search tells no identity; names pick the entries asked about";
    ts::WriteFile(P("run.log"), "");
    std::filesystem::create_hard_link(ts::FsPath(P("run.log")), ts::FsPath(P("two/b/other.txt")));
    const auto r = Run({Rel("one/"), "two", "Mirror2", "/r", "/log:run.log"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("other.txt"), std::string::npos) << r.output;
    EXPECT_EQ(ts::ReadFile(P("two/b/other.txt")), ts::ReadFile(P("run.log")));
    ExpectLogOfRun("run.log", r);
    std::filesystem::remove(ts::FsPath(P("two/b/other.txt")));
    EXPECT_EQ(Tree("two"), Tree("one"));
}

TEST_F(OwnLog, AListingNeverShowsTheLog) {
    File("two/b/c/run.log", "");
    const auto r = Run({Rel("one/"), "two", "ListB", "AllB", "/r", "/log:" + Rel("two/b/c/run.log")});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("run.log"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("only2.txt"), std::string::npos) << r.output;
}

// No regular file, or the control file (under any name): the run halts on
// the spot, nothing written to it, nothing done.
TEST_F(OwnLog, ALogThatIsNoRegularFileOrIsTheControlFileHaltsAtOnce) {
    ts::WriteFile(P("pairs.txt"), Rel("one/") + "\ttwo\n");
    ASSERT_TRUE(ts::RunHostScript("rm -f $1 && mkfifo $1", {P("pipe")}));
    const std::string was1 = Tree("one"), was2 = Tree("two");
    const std::string control = ts::ReadFile(P("pairs.txt"));
    struct Case {
        Names args;
        std::string log;
    };
    std::vector<Case> cases = {
        {{Rel("one/"), "two", "Mirror2", "/r"}, "pipe"},
        {{Rel("one/"), "two", "Mirror2", "/r"}, Rel("two/b")},
        {{"@pairs.txt", "Mirror2", "/r"}, "pairs.txt"},
        {{"@pairs.txt", "Mirror2", "/r"}, Rel("one/../pairs.txt")},
    };
    if (OpensDevicesByName()) cases.push_back({{Rel("one/"), "two", "Mirror2", "/r"}, "/dev/null"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        Names args = c.args;
        args.push_back("/log:" + c.log);
        const auto r = Run(args);
        EXPECT_EQ(r.output, Out(Halt("Could not open log file " + c.log + ".")));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(Tree("one"), was1);
        EXPECT_EQ(Tree("two"), was2);
        EXPECT_EQ(ts::ReadFile(P("pairs.txt")), control);
    }
    if (!ts::HasPseudoTerminals()) return;
    // The log is not open: a console's standard error alone tells why.
    const auto t = ts::RunOnTerminal(ts::ProgramPath("TWINFOLD_EXE"), {Rel("one/"), "two", "Mirror2", "/log:pipe"},
                                     dir_.Path(), ts::OnTerminal::ErrorOnly);
    EXPECT_EQ(t.piped, Out(Halt("Could not open log file pipe.")));
    EXPECT_EQ(ts::Screen(t.terminal), std::vector<std::string>{"  Reason: not a regular file (error 1)"});
}

}  // namespace
}  // namespace tf
