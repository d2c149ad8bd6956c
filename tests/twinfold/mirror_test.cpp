// "Mirror2" and "Mirror1": the target side becomes equal to the source side,
// file by file and, under "/r", directory by directory; what the lists leave
// out, and what could not be read, is never deleted.
#include <algorithm>

#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

// One direction: the action word and which of "one" and "two" is the source.
struct Direction {
    std::string word, source, target;
};
// The digit in the word names the side that gets written: "Mirror2" makes "two" like "one",
// "Mirror1" the reverse. Tests that loop over these entries build their trees and expected lines
// from source and target, so one body serves both directions.
const Direction kDirections[] = {{"Mirror2", "one", "two"}, {"Mirror1", "two", "one"}};

class Mirror : public TwinfoldTest {
protected:
    // The sides keep their places in both directions, "one/" first and "two" second; the action
    // word alone turns the run round. Switches such as "/r" arrive through more and follow the
    // action.
    ts::RunResult Mirrored(const Direction& d, const Names& more = {}) {
        Names args = {Rel("one/"), "two", d.word};
        args.insert(args.end(), more.begin(), more.end());
        return Run(args);
    }
    // The line ending is part of the search, so "Deleting directory" for gone is not found inside
    // the line for gone/deeper. An absent line gives npos, the largest size_t, which would pass as
    // the later one in EXPECT_LT; check first that the expected lines are all there.
    std::size_t IndexOf(const std::string& output, const std::string& line) const {
        return output.find(line + ts::NativeNewline());
    }
};

std::string Copying(const std::string& from, const std::string& to) {
    return "Copying " + Rel(from) + " to " + Rel(to);
}

TEST_F(Mirror, MakesTheTargetEqualToTheSourceAtEveryLevel) {
    for (const Direction& d : kDirections) {
        SCOPED_TRACE(d.word);
        // Both directions run in the same fixture directory, so the trees of the round before have
        // to go first.
        ts::RemoveTree(P("one"));
        ts::RemoveTree(P("two"));
        const std::string s = d.source + "/", t = d.target + "/";
        // Equal in contents and date on both sides, so no line for it is expected below.
        File(s + "same.txt", "same");
        File(t + "same.txt", "same");
        File(s + "newer.txt", "new", 2021);
        File(t + "newer.txt", "old", 2020);
        File(s + "older.txt", "old", 2019);  // copied too: any other date
        File(t + "older.txt", "new", 2020);
        File(s + "size.txt", "longer");  // the same date, another size
        File(t + "size.txt", "short");
        File(s + "only.txt", "only");
        File(t + "extra.txt", "extra");
        File(s + "sub/a.txt", "A");
        File(t + "sub/stale.txt", "stale");
        File(s + "sub/deep/b.txt", "B");
        // Directories without a file in them must reach the target too. Each level gets a line of
        // its own: nested/inner needs one for nested and then one for nested/inner.
        ts::MakeDirs(P(s + "empty"));
        ts::MakeDirs(P(s + "nested/inner"));
        File(t + "gone/x.txt", "X");
        File(t + "gone/deeper/y.txt", "Y");
        // An empty directory inside one that is to go: it has no files to delete first, yet it
        // must be removed before gone can be.
        ts::MakeDirs(P(t + "gone/hollow"));
        // Taken before the run and held against both sides afterwards: the target must have become
        // this tree, and the source must still be it.
        const std::string source = Tree(d.source);

        const auto r = Mirrored(d, {"/r"});
        Names expected = {Copying(s + "newer.txt", t + "newer.txt"),
                          Copying(s + "older.txt", t + "older.txt"),
                          Copying(s + "size.txt", t + "size.txt"),
                          Copying(s + "only.txt", t + "only.txt"),
                          "Deleting " + Rel(t + "extra.txt"),
                          Copying(s + "sub/a.txt", t + "sub/a.txt"),
                          "Deleting " + Rel(t + "sub/stale.txt"),
                          "Creating directory " + Rel(t + "sub/deep"),
                          Copying(s + "sub/deep/b.txt", t + "sub/deep/b.txt"),
                          "Creating directory " + Rel(t + "empty"),
                          "Creating directory " + Rel(t + "nested"),
                          "Creating directory " + Rel(t + "nested/inner"),
                          "Deleting " + Rel(t + "gone/x.txt"),
                          "Deleting " + Rel(t + "gone/deeper/y.txt"),
                          "Deleting directory " + Rel(t + "gone/deeper"),
                          "Deleting directory " + Rel(t + "gone/hollow"),
                          "Deleting directory " + Rel(t + "gone")};
        // Sorted on both sides, because the order of names within a directory can be the host file
        // system's. The order that has to hold everywhere is checked pair by pair below.
        EXPECT_EQ(SortedLines(r.output), Sorted(expected));
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(Tree(d.target), source);
        EXPECT_EQ(Tree(d.source), source);
        // A pair's files come before its subdirectories, copies before
        // deletions, a directory before what goes into it, and a removed
        // directory's files before it.
        const auto at = [&](const std::string& line) { return IndexOf(r.output, line); };
        EXPECT_LT(at(Copying(s + "only.txt", t + "only.txt")), at("Deleting " + Rel(t + "extra.txt")));
        // Together with the check above this gives a chain: the top pair's copy, then its
        // deletion, then the first file of a subdirectory.
        EXPECT_LT(at("Deleting " + Rel(t + "extra.txt")), at(Copying(s + "sub/a.txt", t + "sub/a.txt")));
        EXPECT_LT(at("Creating directory " + Rel(t + "sub/deep")),
                  at(Copying(s + "sub/deep/b.txt", t + "sub/deep/b.txt")));
        EXPECT_LT(at("Deleting " + Rel(t + "gone/deeper/y.txt")), at("Deleting directory " + Rel(t + "gone/deeper")));
        EXPECT_LT(at("Deleting directory " + Rel(t + "gone/deeper")), at("Deleting directory " + Rel(t + "gone")));

        // Nothing is left to do.
        const auto again = Mirrored(d, {"/r"});
        // older.txt has the same size on both sides and was copied for its date, so a silent
        // second run also shows that the copies took the source's dates. Otherwise they would be
        // copied again.
        EXPECT_EQ(again.output, "");
        EXPECT_EQ(again.exitCode, 0);
    }
}

TEST_F(Mirror, WithoutRecursionOnlyTheFilesOfThePairChange) {
    for (const Direction& d : kDirections) {
        SCOPED_TRACE(d.word);
        ts::RemoveTree(P("one"));
        ts::RemoveTree(P("two"));
        const std::string s = d.source + "/", t = d.target + "/";
        File(s + "a.txt", "A");
        File(t + "b.txt", "B");
        File(s + "sub/c.txt", "C");
        File(t + "other/d.txt", "D");
        const auto r = Mirrored(d);
        // One copy and one deletion leave no room for the host's name order, so the output can be
        // compared exactly, copy before deletion.
        EXPECT_EQ(r.output, Out({Copying(s + "a.txt", t + "a.txt"), "Deleting " + Rel(t + "b.txt")}));
        EXPECT_EQ(r.exitCode, 0);
        // Without "/r" the subdirectories are left as they are in both respects: the source's sub
        // is not made here, and other, which the source lacks, is not deleted.
        EXPECT_EQ(Tree(d.target), TreeOf({F("a.txt", "A"), D("other"), F("other/d.txt", "D")}));
    }
}

TEST_F(Mirror, AMissingTargetIsMadeAndAMissingSourceDeletesNothing) {
    File("one/a.txt", "A");
    File("one/sub/b.txt", "B");
    File("bk/keep.txt", "K");
    // Side 2 completed with side 1's name: bk/one, not there yet.
    const auto made = Run({"one", "bk", "Mirror2", "/r"});
    // Each directory holds at most one file and one subdirectory, so these lines have one possible
    // order. Note that bk/keep.txt, beside the new directory, gets no line.
    EXPECT_EQ(made.output, Out({"Creating directory " + Rel("bk/one"), Copying("one/a.txt", "bk/one/a.txt"),
                                "Creating directory " + Rel("bk/one/sub"),
                                Copying("one/sub/b.txt", "bk/one/sub/b.txt")}));
    EXPECT_EQ(made.exitCode, 0);
    EXPECT_EQ(Tree("bk/one"), Tree("one"));

    // With bk/one gone again, the "Mirror1" case below has a missing source and a full target,
    // one/. Were the missing source taken as empty, everything in one/ would be deleted.
    ts::RemoveTree(P("bk/one"));
    // Covers the whole fixture directory, so a target directory made before the error was noticed
    // would show as well as a deletion.
    const std::string before = Tree();
    const struct {
        Names args;
        Names output;
        int exitCode;
    } cases[] = {
        {{Rel("none/"), "bk", "Mirror2", "/r"}, {"ERROR: Could not read directory " + Rel("none/*.*")}, 2},
        {{"one", "bk", "Mirror1", "/r"}, {"ERROR: Could not read directory " + Rel("bk/one/*.*")}, 2},
        // A mask that matches nothing is a list without files, as for every action.
        {{"none", "bk", "Mirror2", "/r"}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto r = Run(c.args);
        EXPECT_EQ(r.output, Out(c.output));
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(Tree(), before);
    }
}

TEST_F(Mirror, WhatTheListsLeaveOutIsNeverDeleted) {
    for (const Direction& d : kDirections) {
        SCOPED_TRACE(d.word);
        ts::RemoveTree(P("one"));
        ts::RemoveTree(P("two"));
        const std::string s = d.source + "/", t = d.target + "/";
        File(s + "a.txt", "A");
        // Hidden files, at the top and in a directory the source lacks,
        // which therefore stays, emptied of the rest.
        File(t + ".top", "hidden");
        // The hidden state is set after the file is written, here and below, since the file has to
        // exist first.
        ts::SetHidden(P(t + ".top"));
        File(t + "gone/.keep", "hidden");
        ts::SetHidden(P(t + "gone/.keep"));
        File(t + "gone/x.txt", "X");
        // A hidden directory the source lacks is left out whole.
        File(t + ".cache/y.txt", "Y");
        ts::SetHidden(P(t + ".cache"));
        // A directory that "/r_" leaves out, and names that "/x" leaves out.
        File(t + "_skip/z.txt", "Z");
        // The pattern "keep*" covers this file and the directory keepdir with all that is in it;
        // "*.tmp" covers gone/kept.tmp further down.
        File(t + "keep.log", "L");
        File(t + "keepdir/k.txt", "K");
        File(t + "gone/kept.tmp", "T");
        // What must be left: everything put into the target except gone/x.txt, plus the copied
        // a.txt. The directory gone is in the list because .keep and kept.tmp still lie in it.
        Names kept = {D(".cache"), F(".cache/y.txt", "Y"), F(".top", "hidden"), D("_skip"), F("_skip/z.txt", "Z"),
                      F("a.txt", "A"), D("gone"), F("gone/.keep", "hidden"), F("keep.log", "L"), D("keepdir"),
                      F("keepdir/k.txt", "K"), F("gone/kept.tmp", "T")};
        // A file with the system attribute is left out of the lists like a hidden one; the case
        // exists just where files have such attributes.
        if (ts::HasHiddenAttribute()) {
            File(t + "sys.txt", "system");
            ts::SetSystem(P(t + "sys.txt"));
            kept.push_back(F("sys.txt", "system"));
        }
        // A directory link the source lacks: neither walked nor deleted.
        const bool link = ts::HasDirectoryLinks();
        if (link) {
            // The link leads out of both sides, so a walk that followed it would delete w.txt
            // here, outside the target.
            File("outside/w.txt", "W");
            ts::MakeDirectoryLink(P("outside"), P(t + "link"));
        }
        const auto r = Mirrored(d, {"/r_", "/xkeep*;*.tmp"});
        // Taken away before the trees are compared, as kept has no entry for it. That the run
        // itself left the link alone shows in the exact output below, which has no line for it.
        if (link) ts::RemoveDirectoryLink(P(t + "link"));
        EXPECT_EQ(r.output, Out({Copying(s + "a.txt", t + "a.txt"), "Deleting " + Rel(t + "gone/x.txt")}));
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(Tree(d.target), TreeOf(kept));
        if (link) {
            EXPECT_EQ(Tree("outside"), TreeOf({F("w.txt", "W")}));
        }
    }
}

// "/h" takes hidden files and directories in: they are mirrored as any other.
TEST_F(Mirror, WithHiddenEntriesTakenInTheyAreMirroredToo) {
    for (const Direction& d : kDirections) {
        SCOPED_TRACE(d.word);
        ts::RemoveTree(P("one"));
        ts::RemoveTree(P("two"));
        const std::string s = d.source + "/", t = d.target + "/";
        File(s + ".keep", "hidden");
        ts::SetHidden(P(s + ".keep"));
        File(t + ".top", "hidden");
        ts::SetHidden(P(t + ".top"));
        File(t + ".cache/y.txt", "Y");
        ts::SetHidden(P(t + ".cache"));
        const auto r = Mirrored(d, {"/r", "/h"});
        // The same kind of entries that stayed in the test before are now copied and deleted, and
        // .cache goes like any directory the source lacks: its file first, then itself.
        EXPECT_EQ(SortedLines(r.output),
                  Sorted({Copying(s + ".keep", t + ".keep"), "Deleting " + Rel(t + ".top"),
                          "Deleting " + Rel(t + ".cache/y.txt"), "Deleting directory " + Rel(t + ".cache")}));
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(Tree(d.target), TreeOf({F(".keep", "hidden")}));
    }
}

TEST_F(Mirror, AnUnreadableSourceDirectoryDeletesNothingBelowIt) {
    if (!ts::CanMakeUnreadableDirectories()) GTEST_SKIP() << "no directory can be made unreadable to the program";
    for (const Direction& d : kDirections) {
        // Two rounds for each direction: one closes a subdirectory of the source, the other the
        // source directory itself.
        for (const std::string& closed : {std::string("locked"), std::string()}) {
            SCOPED_TRACE(d.word + " closing " + (closed.empty() ? "the source" : closed));
            ts::RemoveTree(P("one"));
            ts::RemoveTree(P("two"));
            const std::string s = d.source + "/", t = d.target + "/";
            File(s + "a.txt", "A");
            File(s + "locked/in.txt", "in");
            File(t + "locked/other.txt", "other");
            File(t + "locked/deep/y.txt", "Y");
            File(t + "gone/x.txt", "X");
            // The program runs as an ordinary user below, because root could read a closed
            // directory all the same. That user must own the trees to copy and delete in them, so
            // this comes after the last file is made.
            ts::GiveToOrdinaryUser(dir_.Path());
            // This part of the target has no counterpart in the source that could be read:
            // other.txt and deep/y.txt are missing from locked there, and must not be taken for
            // extra files.
            const std::string lockedBefore = Tree(t + "locked");
            const std::string targetBefore = Tree(d.target);
            const std::string shut = closed.empty() ? d.source : s + closed;
            ts::SetUnreadable(P(shut), true);
            const auto r = ts::RunSpecial(ts::ProgramPath("TWINFOLD_EXE"),
                                          {Rel("one/"), "two", d.word, "/r"}, dir_.Path(), true);
            // Opened again before any check, so that the next round can remove the tree whichever
            // way the checks go.
            ts::SetUnreadable(P(shut), false);
            EXPECT_EQ(r.exitCode, 2);
            if (closed.empty()) {
                // With the source itself closed, the error is the whole output: nothing is known
                // of the source, so nothing is copied or deleted.
                EXPECT_EQ(r.output, Out({"ERROR: Could not read directory " + Rel(s) + "*.*"}));
                EXPECT_EQ(Tree(d.target), targetBefore);
                continue;
            }
            // Searched for rather than compared, since the lines for a.txt and gone are in the
            // output too.
            EXPECT_NE(r.output.find("ERROR: Could not read directory " + Rel(s + "locked/") + "*.*"), std::string::npos)
                << r.output;
            EXPECT_EQ(Tree(t + "locked"), lockedBefore);
            // The rest of the run went on.
            EXPECT_TRUE(ts::Exists(P(t + "a.txt")));
            // A deletion still happens where the source was read: its top level was listed and has
            // no gone.
            EXPECT_FALSE(ts::Exists(P(t + "gone")));
        }
    }
}

}  // namespace
}  // namespace tf
