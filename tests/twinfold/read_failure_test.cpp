// What could not be read is never an empty list: a side directory that is
// unreadable, or missing where its absence is not real, is reported and its
// pair left alone; the run goes on and ends with exit code 2.
#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Args = std::vector<std::string>;

// Runs the program on side directories or files that are closed to it or missing, then compares
// the printed lines, the exit code and the trees left on disk. Each test builds its own small
// trees, runs the program through Run or RunAsUser, and checks that an error on one side did not
// lead to changes on the other. Where permissions are taken away the order matters: the tree is
// built and handed to the ordinary user first, then closed, and it is opened again after the run.
std::string CouldNotRead(const std::string& heading) { return "ERROR: Could not read directory " + Rel(heading); }

// The output lines that name a path beginning with one of the prefixes.
std::vector<std::string> LinesNaming(const std::string& output, const std::vector<std::string>& prefixes) {
    // The prefix may stand anywhere in a line, and the result comes in the order of SortedLines,
    // not in the order of printing.
    std::vector<std::string> out;
    for (const std::string& line : SortedLines(output))
        for (const std::string& p : prefixes)
            if (line.find(Rel(p)) != std::string::npos) {
                // A "Copying one/... to two/..." line holds both prefixes; stopping at the first
                // match keeps it from being counted twice.
                out.push_back(line);
                break;
            }
    return out;
}

class ReadFailure : public TwinfoldTest {
protected:
    // The tree must have been handed over with ts::GiveToOrdinaryUser before this is called, as
    // both callers do.
    ts::RunResult RunAsUser(const Args& args, const std::string& cwd) {
        return ts::RunSpecial(ts::ProgramPath("TWINFOLD_EXE"), args, P(cwd), true);
    }
    // Side 1 newer than side 2 everywhere, so every action has work on both levels.
    void MakeSides(const std::string& base) {
        File(base + "/one/top.txt", "new1", 2021);
        File(base + "/one/sub/in.txt", "in1", 2021);
        File(base + "/two/top.txt", "old2");
        File(base + "/two/sub/in.txt", "in2");
        // Update1, and Del2 with Only2, get their work from this file alone: the other files exist
        // on both sides and are newer on side 1.
        File(base + "/two/sub/only2.txt", "o2");
        // Comes last so that every file made above is handed over too.
        ts::GiveToOrdinaryUser(P(base));
    }
};

// An empty marker means that the action takes none, and no argument is passed for it.
struct Action {
    std::string word, marker;
};
const Action kActions[] = {
    {"ListB", "AllB"}, {"Copy1", "All1"}, {"Move2", "All2"}, {"Delete1", "All1"},
    {"Del2", "Only2"}, {"Update1", ""},   {"Update2", ""},   {"Sync", ""},
};

// Eight actions with four closed directories make 32 runs. With sub closed, only lines about the
// two sub directories are compared; with a whole side closed, every line naming either side is, so
// the single error also proves that sub was not visited.
TEST_F(ReadFailure, AnUnreadableDirectoryOnEitherSideLeavesItsPairAloneUnderEveryAction) {
    if (!ts::CanMakeUnreadableDirectories()) GTEST_SKIP() << "no directory can be made unreadable to the program";
    // The closed directory, relative to a side, and the side it is on.
    const std::vector<std::pair<std::string, std::string>> closed = {
        {"one", "sub"}, {"two", "sub"}, {"one", ""}, {"two", ""}};
    int n = 0;
    for (const auto& action : kActions) {
        for (const auto& [side, rel] : closed) {
            // Each run gets a fresh base (c0, c1, ...) because the actions change the trees they
            // work on.
            const std::string base = "c" + std::to_string(n++);
            MakeSides(base);
            const std::string inner = rel.empty() ? "" : rel + "/";
            // Both snapshots are taken while the directories can still be read.
            const std::string before1 = Tree(base + "/one/" + rel), before2 = Tree(base + "/two/" + rel);
            ts::SetUnreadable(P(base + "/" + side + "/" + rel), true);
            Args args = {Rel("one/"), "two", action.word};
            if (!action.marker.empty()) args.push_back(action.marker);
            args.push_back("/r");
            const auto r = RunAsUser(args, base);
            // Must come before the Tree comparisons below, which read the same directory again.
            ts::SetUnreadable(P(base + "/" + side + "/" + rel), false);
            const std::string what = action.word + " with " + side + "/" + rel + " closed";
            EXPECT_EQ(LinesNaming(r.output, {"one/" + inner, "two/" + inner}),
                      std::vector<std::string>{CouldNotRead(side + "/" + inner + "*.*")})
                << what << "\n" << r.output;
            EXPECT_EQ(r.exitCode, 2) << what;
            EXPECT_EQ(Tree(base + "/one/" + rel), before1) << what;
            EXPECT_EQ(Tree(base + "/two/" + rel), before2) << what;
        }
    }
}

TEST_F(ReadFailure, AMissingSourceOrDeletionSideIsAnErrorAndAMissingTargetIsEmpty) {
    File("bk/b.txt", "B");
    File("bk/sub/c.txt", "C");
    const std::string backup = Tree("bk");
    struct Case {
        Args args;
        std::vector<std::string> output;
        int exitCode;
    };
    // Side 1 is missing in all of these. If it counted as empty, Del2 with Only2 would find every
    // file of bk unmatched and delete the whole backup. Only the listing takes the side as empty,
    // and even then with a warning and exit code 2. The error names the side as it was searched:
    // "nodrive/Data/" is reported with "*.*" added, "nodrive/Data" without.
    const std::vector<Case> cases = {
        {{Rel("nodrive/Data/"), "bk", "Del2", "Only2", "/r"}, {CouldNotRead("nodrive/Data/*.*")}, 2},
        {{Rel("nodrive/Data"), "bk", "Del2", "Only2", "/r"}, {CouldNotRead("nodrive/Data")}, 2},
        {{Rel("nodrive/Data/"), "bk", "Delete1", "All1"}, {CouldNotRead("nodrive/Data/*.*")}, 2},
        {{Rel("nodrive/Data/"), "bk", "Update2", "/r", "/q"}, {CouldNotRead("nodrive/Data/*.*")}, 2},
        {{Rel("nodrive/Data/"), "bk", "Move1", "All1"}, {CouldNotRead("nodrive/Data/*.*")}, 2},
        {{Rel("nodrive/Data/"), "bk", "ListB", "AllB"},
         Args{"WARNING: " + Rel("nodrive/Data/") + " does not exist; taken as empty"} + Listing(Rel("bk/") + "*.*", {"b.txt"}),
         2},
    };
    for (const Case& c : cases) {
        const auto r = Run(c.args);
        EXPECT_EQ(r.output, Out(c.output)) << c.args[0] << " " << c.args[2];
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << " " << c.args[2];
        // The cases share one bk that is never rebuilt, so each must leave it untouched.
        EXPECT_EQ(Tree("bk"), backup) << c.args[0] << " " << c.args[2];
        EXPECT_FALSE(ts::Exists(P("nodrive")));
    }
}

// Update1 copies from side 2 to side 1, so side 1 is purely a target and its absence is no error.
// The directory lines follow the first "Copying" line because the directory is made when a copy
// needs it.
TEST_F(ReadFailure, AMissingTargetOfAnUpdateIsCreated) {
    File("bk/b.txt", "B");
    const auto r = Run({Rel("new/"), "bk", "Update1"});
    EXPECT_EQ(r.output, Out(Args{"Copying " + Rel("bk/b.txt") + " to " + Rel("new/b.txt")} + Created("new")));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("new"), Tree("bk"));
}

// "Data/" pairs the contents of Data with Backup itself, so the newer Backup/notes.txt holds back
// the old one. "Data" pairs it with Backup/Data, which does not exist yet, so both files are
// copied and Backup/notes.txt plays no part.
TEST_F(ReadFailure, SideTwoOfADirectoryIsTheSameNamedDirectoryEvenBeforeItExists) {
    for (const bool trailing : {false, true}) {
        const std::string base = trailing ? "with/" : "without/";
        File(base + "Data/notes.txt", "old", 2020);
        File(base + "Data/a.txt", "A");
        File(base + "Backup/notes.txt", "newer", 2022);
        const auto r = Run({trailing ? Rel("Data/") : "Data", "Backup", "Update2"}, {}, base);
        const std::string target = trailing ? "Backup/" : "Backup/Data/";
        std::vector<std::string> expected;
        for (const std::string& name : InSearchOrder(P(base + "Data"), {"a.txt", "notes.txt"})) {
            if (trailing && name == "notes.txt") continue;  // the backup's is newer
            expected.push_back("Copying " + Rel("Data/" + name) + " to " + Rel(target + name));
            // The directory is made once, so its lines belong after the first copy only.
            if (!trailing && expected.size() == 1) expected = expected + Created("Backup/Data");
        }
        EXPECT_EQ(r.output, Out(expected)) << base;
        EXPECT_EQ(r.exitCode, 0) << base;
        EXPECT_EQ(ts::ReadFile(P(base + "Backup/notes.txt")), "newer") << base;
        if (!trailing) {
            EXPECT_EQ(Tree(base + "Backup/Data"), Tree(base + "Data"));
        }
    }
}

TEST_F(ReadFailure, EveryKindOfWarningAndErrorEndsTheRunWithExitCodeTwo) {
    File("one/a.txt", "A");
    File("one/b.txt", "B");
    File("two/a.txt", "a", 2019);
    File("two/b.txt", "b");
    ts::SetReadOnly(P("two/a.txt"), true);
    // The first line has no tab to split it into two sides; the second is a usable pair.
    ts::WriteFile(P("pairs.txt"), "no tab here\n" + Rel("one/") + "\ttwo\n");
    struct Case {
        Args args;
        std::string line;
    };
    // The first case fails on the read-only two/a.txt, the second on the bad line of the pair
    // file, the third on a missing side 1. The third asks for all of side 2 to be deleted, so the
    // file checks after the loop also show that it deleted nothing.
    const std::vector<Case> cases = {
        {{Rel("one/a.txt"), "two", "Copy1", "All1", "/nt", "/q"}, "ERROR: Unable to copy file " + Rel("one/a.txt")},
        {{"@pairs.txt", "List1", "Only1"}, "WARNING: Could not parse no tab here"},
        {{Rel("nowhere/"), "two", "Del2", "All2"}, CouldNotRead("nowhere/*.*")},
    };
    for (const Case& c : cases) {
        const auto r = Run(c.args);
        EXPECT_NE(r.output.find(c.line + ts::NativeNewline()), std::string::npos) << r.output;
        EXPECT_EQ(r.exitCode, 2) << c.line;
    }
    EXPECT_EQ(ts::ReadFile(P("two/a.txt")), "a");
    // Unlike a.txt this file is not read-only, yet the failed copy must leave it with its old
    // content as well.
    EXPECT_EQ(ts::ReadFile(P("two/b.txt")), "b");
}

// Both files hold "A", so treating the unreadable one as a match would delete two/a.txt. It has to
// stay, with a warning in place of the comparison.
TEST_F(ReadFailure, AnUnreadableFileInAByteComparisonEndsWithExitCodeTwo) {
    if (!ts::CanMakeUnreadableDirectories()) GTEST_SKIP() << "no file can be made unreadable to the program";
    File("one/a.txt", "A");
    File("two/a.txt", "A");
    ts::GiveToOrdinaryUser(dir_.Path());
    ts::SetUnreadable(P("one/a.txt"), true);
    const auto r = RunAsUser({Rel("one/"), "two", "Del2", "ByteMatches", "/q"}, "");
    ts::SetUnreadable(P("one/a.txt"), false);
    EXPECT_EQ(r.output, Out({"WARNING: Could not read file " + Rel("one/a.txt")}));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(ts::ReadFile(P("two/a.txt")), "A");
}

}  // namespace
}  // namespace tf
