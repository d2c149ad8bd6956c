// What a user does with Twinfold: mirror a tree, synchronise two trees, and
// call it from a batch script.
#include <fstream>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

class Scenario : public TwinfoldTest {};

TEST_F(Scenario, MirrorATreeThenSeeNothingLeftToCopy) {
    File("src/readme.txt", "read me");
    // The explicit length 5 keeps the leading NUL byte: built from the literal alone, the string
    // would be empty. The date differs from File's default, so the tree comparison below covers a
    // second file time too.
    File("src/data.bin", std::string("\x00\x01\x02\x1a\xff", 5), 2019, 6, 30, 23, 59, 58);
    File("src/docs/guide.txt", "guide");
    File("src/docs/img/logo.png", std::string(70000, '\x89'));
    File("src/code/main.c", "int main(void) { return 0; }");
    File("src/code/lib/util.c", "/* util */");
    ts::MakeDirs(P("backup"));
    auto r = Run({Rel("src/"), "backup", "Update2", "/r", "/q"});
    // Quiet leaves out the file names, not the directories made on the way.
    EXPECT_EQ(SortedLines(r.output), Sorted(Created("backup/code") + Created("backup/code/lib") +
                                            Created("backup/docs") + Created("backup/docs/img")));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("backup"), Tree("src"));

    // Run without /q, so that a copied file would print its line; empty output then means that
    // nothing was copied.
    r = Run({Rel("src/"), "backup", "Update2", "/r"});
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exitCode, 0);

    // The backup holds this file dated 2020, so the 2022 version is newer and is the one file
    // Update2 has to copy.
    File("src/docs/guide.txt", "guide, second edition", 2022);
    r = Run({Rel("src/"), "backup", "Update2", "/r"});
    EXPECT_EQ(r.output, Out({"Copying " + Rel("src/docs/guide.txt") + " to " + Rel("backup/docs/guide.txt")}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("backup"), Tree("src"));
}

TEST_F(Scenario, SyncOfTwoDivergedTreesLeavesTheNewestVersionOfEveryFileOnBoth) {
    // Both started from the same tree; each side changed some files since.
    for (const char* side : {"left", "right"}) {
        File(std::string(side) + "/common.txt", "unchanged");
        File(std::string(side) + "/notes/todo.txt", "v1");
        File(std::string(side) + "/notes/plan.txt", "v1");
    }
    File("left/notes/todo.txt", "v2 from left", 2021, 3, 1);
    File("right/notes/plan.txt", "v2 from right", 2021, 4, 1);
    File("left/notes/left-only.txt", "L");
    File("right/new/right-only.txt", "R");
    // Dated 2019 against the default 2020 on the left, so the left text "unchanged" must win
    // although the right side was edited.
    File("right/common.txt", "older edit", 2019);

    const auto r = Run({Rel("left/"), "right", "Sync", "/r", "/q"});
    // Just left/new is missing: right/notes exists already, so left-only.txt arrives there without
    // a directory being made.
    EXPECT_EQ(r.output, Out(Created("left/new")));
    EXPECT_EQ(r.exitCode, 0);
    // F's default time equals File's default date. The two edited files name their own dates,
    // because a copy must carry the time of its source.
    const std::vector<std::string> newest = {
        F("common.txt", "unchanged"),
        D("new"), F("new/right-only.txt", "R"),
        D("notes"), F("notes/left-only.txt", "L"), F("notes/plan.txt", "v2 from right", "2021-04-01 12:00:00"),
        F("notes/todo.txt", "v2 from left", "2021-03-01 12:00:00"),
    };
    EXPECT_EQ(Tree("left"), TreeOf(newest));
    EXPECT_EQ(Tree("right"), TreeOf(newest));
}

TEST_F(Scenario, ABatchScriptBranchesOnTheExitCode) {
    if (!ts::HasCommandInterpreter()) GTEST_SKIP() << "no batch interpreter on this platform";
    File("one/a.txt", "A");
    ts::MakeDirs(P("two"));
    const std::string exe = "\"" + ts::ProgramPath("TWINFOLD_EXE") + "\"";
    // Binary mode keeps each \r\n as written; text mode on Windows would turn it into \r\r\n.
    std::ofstream bat(P("mirror.bat"), std::ios::binary);
    // "if errorlevel 1" holds for exit codes of 1 and above. A halted first run jumps over "not
    // halted"; a run that did not halt would print that line and then fall through to "halted", so
    // the extra line gives it away. The script then goes on to the second run, whose exit code
    // picks "mirrored" or "failed".
    bat << "@echo off\r\n"
        << exe << " one\\ two Copy3\r\n"
        << "if errorlevel 1 goto halted\r\n"
        << "echo not halted\r\n"
        << ":halted\r\n"
        << "echo halted\r\n"
        << exe << " one\\ two Update2 /q\r\n"
        << "if errorlevel 1 goto failed\r\n"
        << "echo mirrored\r\n"
        << "goto end\r\n"
        << ":failed\r\n"
        << "echo failed\r\n"
        << ":end\r\n";
    // Closed before the run, so that the whole script is flushed to disk and the interpreter can
    // open it.
    bat.close();
    const auto r = ts::RunBatch(P("mirror.bat"), dir_.Path());
    EXPECT_EQ(r.output, Out(Halt("Action Copy3 does not end in 1, 2, or B.") +
                            std::vector<std::string>{"halted", "mirrored"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ts::ReadFile(P("two/a.txt")), "A");
}

}  // namespace
}  // namespace tf
