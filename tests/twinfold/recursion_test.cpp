// "/r": which subdirectories are visited, in which order, and which
// directories the Del actions remove.
#include <filesystem>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

// Runs the program with "/r" and its variants on small trees and checks the exact lines printed,
// the exit code and the trees that result. The tests on Recursion cover which subdirectories are
// entered and in what order, while those on Removal start from a common tree and cover which
// directories disappear once their files are deleted. Expected output is built from small line
// helpers, and since most comparisons are of the whole output in order, a change in the walk shows
// up even when the final tree is the same.
class Recursion : public TwinfoldTest {};

std::string Copying(const std::string& from, const std::string& to) {
    return "Copying " + Rel(from) + " to " + Rel(to);
}
std::string Creating(const std::string& dir) {
    return "Creating target directory " + Rel(dir);
}
std::string Trying(const std::string& dir) { return "Trying to create directory " + Rel(dir); }

TEST_F(Recursion, UpdateTwoWalksSideOneDepthFirstParentsFilesFirst) {
    File("one/a.txt", "A");
    File("one/sub/b.txt", "B");
    File("one/sub/deep/c.txt", "C");
    ts::MakeDirs(P("two"));
    const auto r = Run({Rel("one/"), "two", "Update2", "/r"});
    // The directory lines come after the "Copying" line of the first file that needs the
    // directory. Nothing is made on entering sub; copying b.txt into it makes two/sub, and copying
    // c.txt then makes two/sub/deep.
    EXPECT_EQ(r.output, Out({Copying("one/a.txt", "two/a.txt"), Copying("one/sub/b.txt", "two/sub/b.txt"),
                             Creating("two/sub"), Trying("two/sub"),
                             Copying("one/sub/deep/c.txt", "two/sub/deep/c.txt"), Creating("two/sub/deep"),
                             Trying("two/sub/deep")}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("two"), Tree("one"));
}

// one/own exists only on the target side, so it gets no line and no counterpart in two.
TEST_F(Recursion, UpdateOneWalksSideTwoOnly) {
    File("one/own/x.txt", "X");
    File("two/sub/b.txt", "B");
    const auto r = Run({Rel("one/"), "two", "Update1", "/r"});
    EXPECT_EQ(r.output, Out({Copying("two/sub/b.txt", "one/sub/b.txt"), Creating("one/sub"), Trying("one/sub")}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree(), TreeOf({D("one"), D("one/own"), F("one/own/x.txt", "X"), D("one/sub"),
                              F("one/sub/b.txt", "B"), D("two"), D("two/sub"), F("two/sub/b.txt", "B")}));
}

// Side 1's subdirectories come first, each with its namesake on side 2, and are followed down to
// the bottom. Those found only on side 2 come after. So c and c/d are listed before b, although b
// sorts first, and c is not visited again when side 2's turn comes.
TEST_F(Recursion, BothSidesVisitEachSubdirectoryPairOnceSideOneFirst) {
    File("one/t1.txt", "1");
    File("two/t2.txt", "2");
    File("one/c/c1.txt", "1");
    File("two/c/c2.txt", "2");
    File("one/c/d/d1.txt", "1");
    File("two/c/d/d2.txt", "2");
    File("two/b/b2.txt", "2");
    const auto r = Run({Rel("one/"), "two", "ListB", "AllB", "/r"});
    const auto heading = [](const std::string& dir) { return Rel(dir) + "*.*"; };
    EXPECT_EQ(r.output, Out(Listing(heading("one/"), {"t1.txt"}) + Listing(heading("two/"), {"t2.txt"}) +
                            Listing(heading("one/c/"), {"c1.txt"}) + Listing(heading("two/c/"), {"c2.txt"}) +
                            Listing(heading("one/c/d/"), {"d1.txt"}) + Listing(heading("two/c/d/"), {"d2.txt"}) +
                            Listing(heading("two/b/"), {"b2.txt"})));
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(Recursion, SyncBringsEveryLevelOfBothTreesToTheNewestFiles) {
    File("one/p/x.txt", "X");
    File("two/q/y.txt", "Y");
    File("one/c/n.txt", "new", 2021);
    File("two/c/n.txt", "old");
    File("two/c/m.txt", "M");
    const auto r = Run({Rel("one/"), "two", "Sync", "/r", "/q"});
    // "/q" drops the "Copying" lines but not those about new directories. two/p comes before one/q
    // because side 1's subdirectories are walked first. c exists on both sides and needs no line.
    EXPECT_EQ(r.output, Out(Created("two/p") + Created("one/q")));
    EXPECT_EQ(r.exitCode, 0);
    // The time File gives for the year 2021. Expecting it in both trees checks that the copy in
    // two/c keeps the time of its source.
    const std::string newer = "2021-01-01 12:00:00";
    const Names expected = {D("c"), F("c/m.txt", "M"), F("c/n.txt", "new", newer),
                            D("p"), F("p/x.txt", "X"), D("q"), F("q/y.txt", "Y")};
    EXPECT_EQ(Tree("one"), TreeOf(expected));
    EXPECT_EQ(Tree("two"), TreeOf(expected));
}

// The characters after "/r" are compared with the first character of each directory name, ignoring
// case: "/rx" leaves out both Xdir and xlow. A directory left out takes everything below it along.
TEST_F(Recursion, SkipCharactersLeaveOutSubdirectoriesAtEveryLevel) {
    File("one/_skip/a.txt", "A");
    File("one/sub/_skip/b.txt", "B");
    File("one/sub/c.txt", "C");
    File("one/Xdir/d.txt", "D");
    File("one/xlow/_e/e.txt", "E");
    File("one/.cfg/k.txt", "K");  // a leading period is an ordinary first character
    struct Case {
        std::string skip;
        Names tree;
        Names made;  // the directories the copies had to make
    };
    const Names all = {D("_skip"), F("_skip/a.txt", "A"), D("sub"), D("sub/_skip"), F("sub/_skip/b.txt", "B"),
                       F("sub/c.txt", "C"), D("Xdir"), F("Xdir/d.txt", "D"), D("xlow"), D("xlow/_e"),
                       F("xlow/_e/e.txt", "E"), D(".cfg"), F(".cfg/k.txt", "K")};
    // xlow has no files of its own: the copy into xlow/_e makes both levels.
    const Names madeAll = Created("two/_skip") + Created("two/sub") + Created("two/sub/_skip") +
                          Created("two/Xdir") + Created("two/xlow/_e") +
                          Names{"Trying to create directory " + Rel("two/xlow")} + Created("two/.cfg");
    // With "/r_", xlow is entered but its only content, _e, is skipped; no copy goes there, so
    // two/xlow is never made. "/r_X." leaves just sub, without its own _skip.
    const std::vector<Case> cases = {
        {"/r", all, madeAll},
        {"/r_", {D("sub"), F("sub/c.txt", "C"), D("Xdir"), F("Xdir/d.txt", "D"), D(".cfg"), F(".cfg/k.txt", "K")},
         Created("two/sub") + Created("two/Xdir") + Created("two/.cfg")},
        {"/rx", {D("_skip"), F("_skip/a.txt", "A"), D("sub"), D("sub/_skip"), F("sub/_skip/b.txt", "B"),
                 F("sub/c.txt", "C"), D(".cfg"), F(".cfg/k.txt", "K")},
         Created("two/_skip") + Created("two/sub") + Created("two/sub/_skip") + Created("two/.cfg")},
        {"/r_X.", {D("sub"), F("sub/c.txt", "C")}, Created("two/sub")},
    };
    for (const auto& c : cases) {
        // Starts each case from an empty target; files left by the case before would be up to date
        // and not copied again.
        std::filesystem::remove_all(P("two"));
        ts::MakeDirs(P("two"));
        const auto r = Run({Rel("one/"), "two", "Update2", c.skip, "/q"});
        // Compared in sorted order, since the order in which the subdirectories of one are found
        // is not fixed here.
        EXPECT_EQ(SortedLines(r.output), Sorted(c.made)) << c.skip;
        EXPECT_EQ(r.exitCode, 0) << c.skip;
        EXPECT_EQ(Tree("two"), TreeOf(c.tree)) << c.skip;
    }
    // "/r" alone after skip characters walks everything again; "/nr" walks nothing.
    std::filesystem::remove_all(P("two"));
    ts::MakeDirs(P("two"));
    // The last of the three options decides. Side 1 has no files at its top level, so without
    // recursion there is nothing to copy and nothing to print.
    EXPECT_EQ(Run({Rel("one/"), "two", "Update2", "/r_", "/r", "/nr", "/q"}).output, "");
    EXPECT_EQ(Tree("two"), "");
    EXPECT_EQ(SortedLines(Run({Rel("one/"), "two", "Update2", "/r_x", "/r", "/q"}).output), Sorted(madeAll));
    EXPECT_EQ(Tree("two"), TreeOf(all));
}

// Every test starts with one file on each of three levels of side 1 and an empty side 2, and adds
// files where it needs a match or a second tree.
class Removal : public TwinfoldTest {
protected:
    void SetUp() override {
        File("one/a.txt", "A");
        File("one/sub/b.txt", "B");
        File("one/sub/deep/c.txt", "C");
        ts::MakeDirs(P("two"));
    }
    std::string Deleting(const std::string& path) { return "Deleting " + Rel(path); }
    std::string DeletingDir(const std::string& dir) { return "Deleting directory " + Rel(dir); }
};

// Files are deleted on the way down and directories removed on the way back up, since a directory
// can only go once everything in it has gone.
TEST_F(Removal, DelOneRecursingRemovesEmptiedDirectoriesDeepestFirstAndSideOneItself) {
    auto r = Run({Rel("one/"), "two", "Del1", "All1", "/r"});
    EXPECT_EQ(r.output, Out({Deleting("one/a.txt"), Deleting("one/sub/b.txt"), Deleting("one/sub/deep/c.txt"),
                             DeletingDir("one/sub/deep"), DeletingDir("one/sub"), DeletingDir("one")}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree(), TreeOf({D("two")}));
}

TEST_F(Removal, TheDirectoryLinesAreWrittenEvenWhenQuiet) {
    const auto r = Run({Rel("one/"), "two", "Del1", "All1", "/r", "/q"});
    EXPECT_EQ(r.output, Out({DeletingDir("one/sub/deep"), DeletingDir("one/sub"), DeletingDir("one")}));
    EXPECT_EQ(r.exitCode, 0);
}

// The dot stays in the printed paths, which follow the side as it was written. POSIX rmdir refuses
// a path whose last component is a dot, so the removal of "one/." is worth a test of its own.
TEST_F(Removal, SideOneWrittenWithAFinalDotIsRemovedToo) {
    const auto r = Run({Rel("one/."), "two", "Del1", "All1", "/r", "/q"});
    EXPECT_EQ(r.output, Out({DeletingDir("one/./sub/deep"), DeletingDir("one/./sub"), DeletingDir("one/.")}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree(), TreeOf({D("two")}));
}

TEST_F(Removal, ADirectoryThatKeepsAFileStays) {
    File("two/sub/b.txt", "B");
    // Only side 1's own files are marked: sub/b.txt stays, so sub and one stay.
    const auto r = Run({Rel("one/"), "two", "Del1", "Only1", "/r", "/q"});
    EXPECT_EQ(r.output, Out({DeletingDir("one/sub/deep")}));
    EXPECT_EQ(Tree(), TreeOf({D("one"), D("one/sub"), F("one/sub/b.txt", "B"), D("two"), D("two/sub"),
                              F("two/sub/b.txt", "B")}));
}

// Delete1 with "/r" empties all three levels but keeps the directories. Del1 without "/r" deletes
// only the top file and keeps them too.
TEST_F(Removal, OnlyTheShortDelWordsRemoveDirectoriesAndOnlyWhenRecursing) {
    auto r = Run({Rel("one/"), "two", "Delete1", "All1", "/r", "/q"});
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(Tree(), TreeOf({D("one"), D("one/sub"), D("one/sub/deep"), D("two")}));
    // The first run deleted this file, so the second needs it back to have something to delete.
    File("one/a.txt", "A");
    r = Run({Rel("one/"), "two", "Del1", "All1", "/q"});
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(Tree(), TreeOf({D("one"), D("one/sub"), D("one/sub/deep"), D("two")}));
}

TEST_F(Removal, DelTwoAndDelBRemoveTheirSidesDirectories) {
    File("two/x/y.txt", "Y");
    auto r = Run({Rel("one/"), "two", "Del2", "All2", "/r", "/q"});
    EXPECT_EQ(r.output, Out({DeletingDir("two/x"), DeletingDir("two")}));
    EXPECT_EQ(Tree(), TreeOf({D("one"), F("one/a.txt", "A"), D("one/sub"), F("one/sub/b.txt", "B"),
                              D("one/sub/deep"), F("one/sub/deep/c.txt", "C")}));
    // The first run removed two altogether. The new tree has an empty sub to pair with one/sub,
    // and z, which side 1 lacks.
    ts::MakeDirs(P("two/sub"));
    File("two/z/w.txt", "W");
    r = Run({Rel("one/"), "two", "DelB", "AllB", "/r", "/q"});
    // The order follows the walk over both sides. The pair sub is finished first, so one/sub and
    // two/sub go together; side 1 then has no more subdirectories and is removed itself. Only
    // after that is z, found on side 2 alone, walked and removed, and two goes last.
    EXPECT_EQ(r.output, Out({DeletingDir("one/sub/deep"), DeletingDir("one/sub"), DeletingDir("two/sub"),
                             DeletingDir("one"), DeletingDir("two/z"), DeletingDir("two")}));
    EXPECT_EQ(Tree(), "");
}

// The masks choose files, not directories: sub matches neither "*.txt" nor "*.md" and is still
// entered. The .log files are left behind on both levels.
TEST_F(Recursion, SeveralMasksReachEverySubdirectory) {
    File("one/a.txt", "A");
    File("one/a.md", "M");
    File("one/a.log", "L");
    File("one/sub/b.txt", "B");
    File("one/sub/b.md", "N");
    File("one/sub/b.log", "K");
    ts::MakeDirs(P("two"));
    const auto r = Run({Rel("one/*.txt;*.md"), "two", "Update2", "/r", "/q"});
    EXPECT_EQ(r.output, Out(Created("two/sub")));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("two"), TreeOf({F("a.md", "M"), F("a.txt", "A"), D("sub"), F("sub/b.md", "N"),
                                   F("sub/b.txt", "B")}));
}

TEST_F(Recursion, ASideNestedInTheOtherIsNotWalkedAsASubdirectory) {
    File("one/a.txt", "A");
    File("one/sub/b.txt", "B");
    ts::MakeDirs(P("one/backup"));
    // Side 2 lies inside the tree being walked. Entering it as an ordinary subdirectory would copy
    // its files, some just written there, into one/backup/backup; the tree below has no such
    // directory.
    auto r = Run({Rel("one/"), Rel("one/backup"), "Update2", "/r", "/q"});
    EXPECT_EQ(r.output, Out(Created("one/backup/sub")));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("one"), TreeOf({F("a.txt", "A"), D("backup"), F("backup/a.txt", "A"), D("backup/sub"),
                                   F("backup/sub/b.txt", "B"), D("sub"), F("sub/b.txt", "B")}));
    // Side 1 inside side 2, walking side 2.
    File("two/t.txt", "T");
    File("two/s/u.txt", "U");
    ts::MakeDirs(P("two/inner"));
    // Here the walk over side 2 must pass over two/inner, or its contents would land in
    // two/inner/inner.
    r = Run({Rel("two/inner/"), "two", "Update1", "/r", "/q"});
    EXPECT_EQ(r.output, Out(Created("two/inner/s")));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("two"), TreeOf({D("inner"), D("inner/s"), F("inner/s/u.txt", "U"), F("inner/t.txt", "T"),
                                   D("s"), F("s/u.txt", "U"), F("t.txt", "T")}));
}

}  // namespace
}  // namespace tf
