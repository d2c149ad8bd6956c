// "/log:": the bytes of standard output, appended to a file between a first
// line (program, arguments, start time) and a last one (end time, exit code).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/support/terminal.h"
#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

class Log : public TwinfoldTest {
protected:
    void SetUp() override {
        File("one/a.txt", "A");
        File("one/\xC3\xA4.txt", "U");
        ts::MakeDirs(P("two"));
    }
    // The log's lines around what the run printed, checked and taken off: the
    // arguments as the program got them, and a start no later than the end.
    std::string Framed(const std::string& log, const Names& args, int exitCode) {
        std::string joined = "Twinfold";
        for (const auto& a : ts::WithPassSwitches(ts::ProgramPath("TWINFOLD_EXE"), args)) joined += " " + a;
        const std::string eol = ts::NativeNewline();
        const std::string time = "(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)";
        const std::regex first("^Started " + time + ": " + std::regex_replace(joined, std::regex(R"([.^$|()\[\]{}*+?\\])"), "\\$&") + eol);
        const std::regex last("Ended " + time + " with exit code " + std::to_string(exitCode) + eol + "$");
        std::smatch start, end;
        if (!std::regex_search(log, start, first) || !std::regex_search(log, end, last)) return "no frame: " + log;
        EXPECT_LE(start[1].str(), end[1].str());
        const std::size_t from = static_cast<std::size_t>(start.length(0));
        return log.substr(from, static_cast<std::size_t>(end.position(0)) - from);
    }
};

TEST_F(Log, TheLogHoldsTheBytesOfStandardOutputBetweenItsFirstAndLastLines) {
    ts::WriteFile(P("pairs.txt"), Rel("one/") + "\ttwo\nno tab here\n");
    const struct Case {
        Names args;
        int exitCode;
    } cases[] = {
        {{Rel("one/"), "two", "Update2", "/log:run.log"}, 0},
        {{Rel("one/"), "two", "Del2", "All2", "/log:run.log"}, 0},
        // The control file is read once the log is open.
        {{"@pairs.txt", "ListB", "AllB", "/log:run.log"}, 2},
        {{Rel("one/"), "two", "Bogus", "/log:run.log"}, 1},
        {{Rel("one/"), "two", "List1", "All1", "/log:other.log", "/log:run.log"}, 0},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const auto& a : c.args) what += a + " ";
        std::filesystem::remove(ts::FsPath(P("run.log")));
        const auto r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << what;
        EXPECT_NE(r.output, "") << what;
        EXPECT_EQ(Framed(ts::ReadFile(P("run.log")), c.args, c.exitCode), r.output) << what;
    }
    EXPECT_FALSE(ts::Exists(P("other.log")));
}

TEST_F(Log, EachRunAppendsToTheLog) {
    const std::string earlier = "earlier" + std::string(ts::NativeNewline());
    ts::WriteFile(P("run.log"), earlier);
    const Names copy = {Rel("one/"), "two", "Update2", "/log:run.log"};
    const Names list = {Rel("one/"), "two", "ListB", "AllB", "/log:run.log"};
    const auto r1 = Run(copy);
    const std::string after1 = ts::ReadFile(P("run.log"));
    const auto r2 = Run(list);
    const std::string after2 = ts::ReadFile(P("run.log"));
    ASSERT_EQ(after2.substr(0, after1.size()), after1);
    ASSERT_EQ(after1.substr(0, earlier.size()), earlier);
    EXPECT_EQ(Framed(after1.substr(earlier.size()), copy, 0), r1.output);
    EXPECT_EQ(Framed(after2.substr(after1.size()), list, 0), r2.output);
    EXPECT_EQ(Tree("two"), Tree("one"));
}

TEST_F(Log, ALogThatCannotBeOpenedHaltsTheRunBeforeAnythingIsDone) {
    const std::string was = Tree();
    for (const std::string& name : {Rel("no/such/run.log"), std::string("one")}) {
        const auto r = Run({Rel("one/"), "two", "Update2", "/log:" + name});
        EXPECT_EQ(r.output, Out(Halt("Could not open log file " + name + "."))) << name;
        EXPECT_EQ(r.exitCode, 1) << name;
        EXPECT_EQ(Tree(), was) << name;
    }
    // "/log:" without a name names no log.
    EXPECT_EQ(Run({Rel("one/"), "two", "Update2", "/log:"}).output,
              Out(Halt("Switch /log: not understood: the log takes a colon and a file name.")));
    EXPECT_EQ(Tree(), was);
}

TEST_F(Log, ALogThatCannotBeWrittenInFullIsAWarning) {
    if (!ts::CanMountSmallFileSystem()) GTEST_SKIP() << "no small file system to fill";
    ts::MakeDirs(P("small"));
    const ts::SmallFileSystem small(P("small"), 64 * 1024);
    // Filled up: the log is made, and no line of it fits.
    std::ofstream(ts::FsPath(P("small/fill")), std::ios::binary) << std::string(256 * 1024, 'x');
    const auto r = Run({Rel("one/"), "two", "Update2", "/q", "/log:" + Rel("small/run.log")});
    EXPECT_EQ(r.output, Out({"WARNING: Could not write log file " + Rel("small/run.log") + " in full."}));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(Tree("two"), Tree("one"));
    if (!ts::HasPseudoTerminals()) return;
    // The reason cannot go to the log: a console's standard error shows it.
    const auto t = ts::RunOnTerminal(ts::ProgramPath("TWINFOLD_EXE"),
                                     {Rel("one/"), "two", "Update2", "/q", "/log:" + Rel("small/run.log")},
                                     dir_.Path(), ts::OnTerminal::ErrorOnly);
    EXPECT_EQ(t.piped, r.output);
    const auto rows = ts::Screen(t.terminal);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "  Reason: no space left (error 112)"), rows.end()) << t.terminal;
}

}  // namespace
}  // namespace tf
