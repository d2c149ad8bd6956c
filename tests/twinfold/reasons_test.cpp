// The reason of an ERROR or WARNING line, in words and with the system's
// number: in the "/log:" file on a line of its own right after it, and on
// standard error when that is a console; standard output keeps its bytes.
#include <filesystem>

#include "tests/support/terminal.h"
#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

constexpr const char* kReason = "  Reason: ";

// The log's lines between its first and last, as the program ended them.
std::string LoggedLines(const std::string& log) {
    const std::string eol = ts::NativeNewline();
    const std::size_t from = log.find(eol);
    const std::size_t to = log.rfind("Ended ");
    if (from == std::string::npos || to == std::string::npos || to < from) return "no frame: " + log;
    return log.substr(from + eol.size(), to - from - eol.size());
}

// The log holds standard output with a reason line after each given line.
std::string WithReasons(const std::string& output, const std::string& after, const std::string& reason) {
    const std::string eol = ts::NativeNewline();
    std::string logged = output;
    const std::string line = after + eol;
    for (std::size_t at = logged.find(line); at != std::string::npos; at = logged.find(line, at)) {
        at += line.size();
        const std::string inserted = kReason + reason + eol;
        logged.insert(at, inserted);
        at += inserted.size();
    }
    return logged;
}

class Reasons : public TwinfoldTest {
protected:
    // A file where side 2 needs a directory of that name: the copies into
    // it fail on every build, as root too.
    void MakeBlockedTree(const std::string& base) {
        File(base + "/one/sub/a.txt", "a");
        File(base + "/one/sub/b.txt", "b");
        File(base + "/one/top.txt", "top", 2021);
        File(base + "/two/sub", "in the way");
        File(base + "/two/top.txt", "old");
    }
};

// The lines of a copy into the blocked directory, up to its error line.
std::vector<std::string> BlockedCopy(const std::string& name) {
    return {"Copying " + Rel("one/sub/" + name) + " to " + Rel("two/sub/" + name),
            "Creating target directory " + Rel("two/sub"), "Trying to create directory " + Rel("two/sub"),
            "ERROR: Unable to copy file " + Rel("one/sub/" + name)};
}

TEST_F(Reasons, ACopyThatFailsHasItsReasonInTheLogAndStandardOutputIsUnchanged) {
    const std::string reason = "already exists (error 183)";
    const std::string first = "Copying " + Rel("one/top.txt") + " to " + Rel("two/top.txt");
    const struct Case {
        Names switches;
        std::string output;
        int exitCode;
    } cases[] = {
        {{"/nt"}, Out(std::vector<std::string>{first} + BlockedCopy("a.txt")) + "\a" + Out(BlockedCopy("b.txt")) + "\a", 2},
        {{}, Out(std::vector<std::string>{first} + BlockedCopy("a.txt")) + "\a" + Out(Halt("Copy error.")), 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string base = "c" + std::to_string(n++);
        SCOPED_TRACE(base);
        MakeBlockedTree(base);
        MakeBlockedTree(base + "-nolog");
        Names args = {Rel("one/"), "two", "Update2", "/r"};
        args.insert(args.end(), c.switches.begin(), c.switches.end());
        const auto plain = Run(args, {}, base + "-nolog");
        args.push_back("/log:run.log");
        const auto r = Run(args, {}, base);
        EXPECT_EQ(r.output, c.output);
        EXPECT_EQ(plain.output, c.output);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(plain.exitCode, c.exitCode);
        std::string logged = WithReasons(r.output, BlockedCopy("a.txt").back(), reason);
        logged = WithReasons(logged, BlockedCopy("b.txt").back(), reason);
        EXPECT_EQ(LoggedLines(ts::ReadFile(P(base + "/run.log"))), logged);
        // Nothing lost: the file in the way and every source as they were.
        EXPECT_EQ(ts::ReadFile(P(base + "/two/sub")), "in the way");
        EXPECT_EQ(ts::ReadFile(P(base + "/one/sub/a.txt")), "a");
        EXPECT_EQ(ts::ReadFile(P(base + "/one/sub/b.txt")), "b");
        EXPECT_EQ(ts::ReadFile(P(base + "/two/top.txt")), "top");
    }
}

// As an ordinary user, whom permissions stop: a source that may not be read,
// a directory that may not be listed, one that may not be written into.
TEST_F(Reasons, AFailureForWantOfPermissionIsToldAsAccessDenied) {
    if (!ts::CanMakeUnreadableFiles()) GTEST_SKIP() << "no file can be made unreadable to the program";
    namespace fs = std::filesystem;
    const std::string copyOpen = "Copying " + Rel("src/open.txt") + " to " + Rel("tgt/open.txt");
    const std::string copySecret = "Copying " + Rel("src/secret") + " to " + Rel("tgt/secret");
    const struct Case {
        std::string closed;  // what is closed to the user
        fs::perms closedPerms;
        Names args;
        std::vector<std::string> output;
        std::string tail;
    } cases[] = {
        {"src/secret", fs::perms::none, {Rel("src/"), "tgt", "Copy1", "All1", "/nt"},
         {copyOpen, copySecret, "ERROR: Unable to copy file " + Rel("src/secret")}, "\a"},
        {"src/sub", fs::perms::none, {Rel("src/"), "tgt", "Copy1", "All1", "/r", "/nt"},
         {copyOpen, copySecret, "ERROR: Could not read directory " + Rel("src/sub/") + "*.*"}, ""},
        // Its subdirectory cannot be made: no line says it tries the levels
        // that are there.
        {"tgt/sub", fs::perms::owner_read | fs::perms::owner_exec, {Rel("src/"), "tgt", "Update2", "/r", "/nt"},
         {copyOpen, copySecret, "Copying " + Rel("src/sub/deep/d.txt") + " to " + Rel("tgt/sub/deep/d.txt"),
          "Creating target directory " + Rel("tgt/sub/deep"), "Trying to create directory " + Rel("tgt/sub/deep"),
          "ERROR: Unable to copy file " + Rel("src/sub/deep/d.txt")},
         "\a"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string base = "u" + std::to_string(n++);
        SCOPED_TRACE(c.closed);
        File(base + "/src/open.txt", "open");
        File(base + "/src/secret", "secret");
        File(base + "/src/sub/in.txt", "in");
        File(base + "/src/sub/deep/d.txt", "d");
        File(base + "/tgt/sub/in.txt", "newer", 2021);
        ts::GiveToOrdinaryUser(P(base));
        const fs::path closed = ts::FsPath(P(base + "/" + c.closed));
        const fs::perms was = fs::status(closed).permissions();
        fs::permissions(closed, c.closedPerms);
        Names args = c.args;
        args.push_back("/log:run.log");
        const auto r = ts::RunSpecial(ts::ProgramPath("TWINFOLD_EXE"), args, P(base), true);
        fs::permissions(closed, was);
        EXPECT_EQ(r.output, Out(c.output) + c.tail);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(LoggedLines(ts::ReadFile(P(base + "/run.log"))),
                  WithReasons(r.output, c.output.back(), "access denied (error 5)"));
        EXPECT_EQ(ts::ReadFile(P(base + "/src/secret")), "secret");
        EXPECT_EQ(ts::ReadFile(P(base + "/src/sub/deep/d.txt")), "d");
        EXPECT_EQ(ts::ReadFile(P(base + "/tgt/sub/in.txt")), "newer");
        EXPECT_EQ(ts::Exists(P(base + "/tgt/secret")), c.closed != "src/secret");
    }
}

TEST_F(Reasons, ANameThatCannotBeReadHasItsReasonInTheLog) {
    if (!ts::SeesLinksThatLeadNowhere()) GTEST_SKIP() << "links that lead nowhere are not seen";
    File("one/a.txt", "a");
    File("two/dangling.txt", "kept");
    std::filesystem::create_symlink("nowhere", ts::FsPath(P("one/dangling.txt")));
    const auto r = Run({Rel("one/"), "two", "Update2", "/log:run.log"});
    const std::string warning = "WARNING: Could not read file " + Rel("one/dangling.txt");
    EXPECT_EQ(r.output, Out({warning, "Copying " + Rel("one/a.txt") + " to " + Rel("two/a.txt")}));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(LoggedLines(ts::ReadFile(P("run.log"))), WithReasons(r.output, warning, "file not found (error 2)"));
    EXPECT_EQ(ts::ReadFile(P("two/dangling.txt")), "kept");
}

// A halt that a failed system call caused tells its reason after the message.
TEST_F(Reasons, AHaltForAFailedCallHasItsReasonInTheLog) {
    File("one/a.txt", "a");
    File("two/held.txt", "held");
    ts::SetReadOnly(P("two/held.txt"), true);
    const struct Case {
        Names args;
        std::string message, reason;
    } cases[] = {
        {{"@" + Rel("no/such/pairs.txt"), "List1", "All1"}, "Could not read control file " + Rel("no/such/pairs.txt") + ".",
         "path not found (error 3)"},
        {{"@nothing.txt", "List1", "All1"}, "Could not read control file nothing.txt.", "file not found (error 2)"},
        {{"@one", "List1", "All1"}, "Could not read control file one.", "access denied (error 5)"},
        {{Rel("one/"), "two", "Del2", "All2"}, "Error deleting file " + Rel("two/held.txt"), "access denied (error 5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::filesystem::remove(ts::FsPath(P("run.log")));
        Names args = c.args;
        args.push_back("/log:run.log");
        const auto r = Run(args);
        const std::string halt = Out(Halt(c.message));
        EXPECT_EQ(r.exitCode, 1);
        ASSERT_GE(r.output.size(), halt.size());
        EXPECT_EQ(r.output.substr(r.output.size() - halt.size()), halt);
        EXPECT_EQ(LoggedLines(ts::ReadFile(P("run.log"))), WithReasons(r.output, "  " + c.message, c.reason));
    }
    EXPECT_EQ(ts::ReadFile(P("two/held.txt")), "held");
    ts::SetReadOnly(P("two/held.txt"), false);
}

// A console sees the reason on standard error; standard output, a pipe,
// gets the very bytes it gets without one.
TEST_F(Reasons, AConsolesStandardErrorShowsTheReason) {
    if (!ts::HasPseudoTerminals()) GTEST_SKIP() << "no pseudo-terminal";
    MakeBlockedTree("t");
    MakeBlockedTree("p");
    const Names args = {Rel("one/"), "two", "Update2", "/r", "/nt"};
    const auto piped = Run(args, {}, "p");
    const auto r = ts::RunOnTerminal(ts::ProgramPath("TWINFOLD_EXE"), args, P("t"), ts::OnTerminal::ErrorOnly);
    EXPECT_EQ(r.piped, piped.output);
    EXPECT_EQ(r.exitCode, 2);
    std::vector<std::string> reasons;
    for (const std::string& row : ts::Screen(r.terminal))
        if (row.rfind(kReason, 0) == 0) reasons.push_back(row);
    EXPECT_EQ(reasons, std::vector<std::string>(2, std::string(kReason) + "already exists (error 183)")) << r.terminal;
}

}  // namespace
}  // namespace tf
