// Files that go away or cannot be read after the lists were made: the run
// reports them with its usual messages and goes on or halts as it would for
// any failed file operation. The test deletes the file while Twinfold waits
// at its "/c" question, then answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/faults/fault_runner.h"
#include "tests/faults/question_case.h"
#include "tests/faults/trees.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace {

using ft::Lines;

using ft::HaltHeader;

// In each case the file is still there when the lists are made and goes only while its question
// waits. Deleted any earlier, it would never be listed and no question about it would come.
TEST(VanishingSource, ASourceDeletedBeforeItsTurnGivesTheOperationsError) {
    if (!ft::CanAnswerLater()) GTEST_SKIP() << "no way to answer a question later here";
    // The number and flag closing a case are 1 and false where the expected output ends in the
    // halt, and 2 and true under "/nt", where the run goes on to src/kept.txt. A failed copy
    // prints its own ERROR line and a bell first; a failed move or delete goes straight to the
    // halt header.
    const std::vector<ft::QuestionCase> cases = {
        {"copy, /t", {"Copy1", "All1", "/c"}, "Copy file src/gone.txt? ",
         Lines({"Copying src/gone.txt to tgt/gone.txt", "ERROR: Unable to copy file src/gone.txt"}) +
             "\a" + Lines({HaltHeader, "  Copy error."}),
         1, false},
        {"copy, /nt", {"Copy1", "All1", "/c", "/nt"}, "Copy file src/gone.txt? ",
         Lines({"Copying src/gone.txt to tgt/gone.txt", "ERROR: Unable to copy file src/gone.txt"}) +
             "\aCopy file src/kept.txt? " + Lines({"Copying src/kept.txt to tgt/kept.txt"}),
         2, true},
        {"move", {"Move1", "All1", "/c"}, "Move file src/gone.txt? ",
         Lines({"Moving src/gone.txt to tgt/gone.txt", HaltHeader, "  Error Moveing file src/gone.txt"}), 1,
         false},
        {"delete", {"Del1", "All1", "/c"}, "Delete file src/gone.txt? ",
         Lines({"Deleting src/gone.txt", HaltHeader, "  Error deleting file src/gone.txt"}), 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ts::TempDir d;
        ft::RunAtTheQuestion(c, d, [&] { std::remove((d / "src/gone.txt").c_str()); });
    }
}

// One comparison run: marker follows "ListB" on the command line, switches come last, and output
// is all the run may print.
struct CompareCase {
    const char* marker;
    std::vector<std::string> switches;
    std::string output;
};

TEST(UnreadableFile, AFileThatCannotBeReadIsNeitherEqualNorDifferent) {
    // ByteMatches and ByteMismatches select opposite results, so a file wrongly judged either way
    // would be listed by one of them. "/q" drops the "Comparing" line but not the warning.
    const std::vector<CompareCase> cases = {
        {"ByteMatches", {}, Lines({"Comparing file one/locked with two/locked", "WARNING: Could not read file one/locked"})},
        {"ByteMismatches", {}, Lines({"Comparing file one/locked with two/locked", "WARNING: Could not read file one/locked"})},
        {"ByteMatches", {"/q"}, Lines({"WARNING: Could not read file one/locked"})},
        {"DateMismatches", {"/ctrlz", "/q"}, Lines({"WARNING: Could not read file one/locked"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + (c.switches.empty() ? "" : " " + c.switches[0]));
        ts::TempDir d;
        ts::MakeDirs(d / "one");
        // The skip leaves the whole test, not just this case.
        if (!ft::MakeUnreadableFile(d / "one/locked")) GTEST_SKIP() << "no unreadable file can be made here";
        // Empty on purpose: a failed read mistaken for an empty file would pass as a match.
        ts::WriteFile(d / "two/locked", "");
        // DateMismatches compares only files whose dates differ.
        ts::SetTime(d / "two/locked", 2020, 1, 1, 0, 0, 0);
        std::vector<std::string> args = {"one/*.*", "two", "ListB", c.marker};
        args.insert(args.end(), c.switches.begin(), c.switches.end());
        const ts::RunResult r = ts::Run(ts::ProgramPath("TWINFOLD_EXE"), args, d.Path());
        EXPECT_EQ(r.output, c.output);
        // Even with "/q" the unreadable file shows in the exit code.
        EXPECT_EQ(r.exitCode, 2);
    }
}

}  // namespace
