/*
 * Tests the decision to act on an entry, then copying, deleting and moving with real files in a
 * temporary directory. A test typically writes files under S, lists and marks them, sends them to
 * T, and checks both the captured console text and the files left on disk. Switches are set
 * through Options(), and questions are answered from a prepared stream or a substituted standard
 * input. Where several entries print lines, the expected text follows the list's own order,
 * because a directory search promises none. The move between drives is called directly, so it can
 * run on one drive.
 */
#include "twinfold/lists/file_ops.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/conditions.h"
#include "tests/support/lists_test_support.h"

namespace {

// The line comes out before the copy is tried, so a copy that fails has it too.
std::string Copying(const std::string& from, const std::string& to) {
    return "Copying " + from + " to " + to + "\n";
}


// With no name, S() and T() end in "/", so a list built from them takes the whole directory. S
// comes into being with the first file written there; T has to be made by the test, and some tests
// leave it out on purpose.
class FileOpsTest : public lt::ListsTest {
protected:
    std::string S(const std::string& name = "") const { return dir / ("S/" + name); }
    std::string T(const std::string& name = "") const { return dir / ("T/" + name); }
    void Source(const std::string& name, const std::string& contents = "data") const {
        ts::WriteFile(S(name), contents);
    }
    ts::TempDir dir;
};

// ---- the per-file decision ----

TEST_F(FileOpsTest, QuestionsReadOneCharacterEachAfterBlanksAndLineEnds) {
    FileList list(4);
    list.MyPath = "d/";
    for (const char* n : {"a", "b", "c", "d", "e"}) list.Files.push_back(FileInf{1, n});
    list.Files[4].Marked = 0;
    Options().Confirm = true;
    // One answer is one character, not one line: "y", "e" and "s" settle the first three
    // questions. The blanks and line ends after them are skipped, so the fourth question gets "Y",
    // which counts as yes like "y".
    std::istringstream answers("yes\n \n Y");
    lt::CoutCapture out;
    EXPECT_TRUE(ShouldAct(list, "Copy", 0, answers));
    EXPECT_FALSE(ShouldAct(list, "Copy", 1, answers));  // "e"
    EXPECT_FALSE(ShouldAct(list, "Copy", 2, answers));  // "s"
    EXPECT_FALSE(ShouldAct(list, "Copy", 4, answers));  // not marked: not asked
    EXPECT_TRUE(ShouldAct(list, "Delete", 3, answers));
    EXPECT_FALSE(ShouldAct(list, "Delete", 3, answers));  // end of input
    // The entry d/e has no question here because its mark is checked first, and so it uses up no
    // answer. The second question about d/d is printed although the input has ended.
    EXPECT_EQ(out.Text(), "Copy file d/a? Copy file d/b? Copy file d/c? Delete file d/d? Delete file d/d? ");
}

// No stream is passed and nothing is asked; the draw alone decides. Five hundred entries give a
// wrong comparison at either limit many chances to show. The count runs on from the first loop, so
// 500 at the end means 0 and then 500.
TEST_F(FileOpsTest, ProbabilityBelowZeroPassesNothingAndOneOrMorePassesAll) {
    FileList list(4);
    for (int i = 0; i < 500; ++i) list.Files.push_back(FileInf{1, "f"});
    int passed = 0;
    Options().PtoUse = -0.01f;
    for (int i = 0; i < list.NFiles(); ++i) passed += ShouldAct(list, "Copy", i);
    EXPECT_EQ(passed, 0);
    Options().PtoUse = 1.0f;
    for (int i = 0; i < list.NFiles(); ++i) passed += ShouldAct(list, "Copy", i);
    EXPECT_EQ(passed, 500);
}

// ---- copying ----

TEST_F(FileOpsTest, CopyToCopiesMarkedFilesWithAwkwardNamesAndEmptyFiles) {
    std::vector<std::string> names = {"with space.txt", "a&b.txt", "100%.txt", "$HOME.txt", "empty.txt", "x.txt"};
    // Windows does not allow a double quote in a file name, so this name is tried elsewhere only.
    if (!ts::IsWindowsBuild()) names.push_back("it's \"q\".txt");
    for (const auto& n : names) Source(n, n == "empty.txt" ? "" : "contents of " + n);
    ts::MakeDirs(T());
    Disk_FileList list(S());
    std::string expected;
    for (int i = 0; i < list.NFiles(); ++i) {
        // This file stays unmarked, to show that its neighbours are copied without it.
        if (list.Files[i].Name == "x.txt") continue;
        list.MarkEntry(i);
        expected += Copying(S(list.Files[i].Name), T(list.Files[i].Name));
    }
    lt::CoutCapture out;
    list.CopyTo(T());
    EXPECT_EQ(out.Text(), expected);
    for (const auto& f : list.Files) {
        EXPECT_EQ(f.Copied, f.Name != "x.txt") << f.Name;
        // A file that is not there reads as "<missing>" and an empty one as "", so the check tells
        // a copied empty file from one that was never made.
        EXPECT_EQ(ts::ReadFile(T(f.Name)), f.Name == "x.txt" ? "<missing>" : ts::ReadFile(S(f.Name))) << f.Name;
    }
}

// T exists, so the first target lacks one level and the second lacks two. The same list serves
// both copies, which works because its marks outlast an operation.
TEST_F(FileOpsTest, CopyIntoMissingDirectoryCreatesItLevelByLevel) {
    Source("f", "one");
    ts::MakeDirs(T());
    const std::string oneLevel = T("new") + ts::Sep();
    const std::string twoLevels = T("n1") + ts::Sep() + "n2" + ts::Sep();
    Disk_FileList list(S());
    list.SetAllMarks(1);
    {
        lt::CoutCapture out;
        list.CopyTo(oneLevel);
        // The copy is announced first; the lines about the directory follow, so it is made only
        // once the copy has been started.
        EXPECT_EQ(out.Text(), Copying(S("f"), oneLevel + "f") + "Creating target directory " + T("new") +
                                  "\nTrying to create directory " + T("new") + "\n");
    }
    lt::CoutCapture out;
    list.CopyTo(twoLevels);
    const std::string n2 = T("n1") + ts::Sep() + "n2";
    // The deepest directory is tried first and its parent after that: n1/n2, then n1. The second
    // attempt at n2, after n1 exists, prints no line of its own.
    EXPECT_EQ(out.Text(), Copying(S("f"), twoLevels + "f") + "Creating target directory " + n2 +
                              "\nTrying to create directory " + n2 + "\nTrying to create directory " + T("n1") +
                              "\n");
    EXPECT_EQ(ts::ReadFile(oneLevel + "f"), "one");
    EXPECT_EQ(ts::ReadFile(twoLevels + "f"), "one");
    EXPECT_TRUE(list.Files[0].Copied);
}

// A read-only target makes a copy fail although its directory exists: no
// line says the directory is made.
std::string FailedCopyLines(const std::string& source, const std::string& target) {
    return Copying(source, target) + "ERROR: Unable to copy file " + source + "\n\a";
}

TEST_F(FileOpsTest, CopyThatFailsForGoodHaltsUnderTerminate) {
    Source("f", "new");
    ts::WriteFile(T("f"), "old");
    ts::SetReadOnly(T("f"), true);
    Disk_FileList list(S());
    list.SetAllMarks(1);
    // Terminate is not set here, so the halt also shows that it is on by default.
    EXPECT_HALT_OUTPUT(list.CopyTo(T()), FailedCopyLines(S("f"), T("f")) +
                                             lt::HaltLines("Copy error."));
    EXPECT_EQ(ts::ReadFile(T("f")), "old");
    // Windows refuses to delete a read-only file, so the attribute is taken off before the
    // temporary directory is cleared away.
    ts::SetReadOnly(T("f"), false);
}

TEST_F(FileOpsTest, CopyThatFailsForGoodGoesOnUnderNoTerminateAndQuiet) {
    Source("a", "new");
    Source("b", "bee");
    ts::WriteFile(T("a"), "old");
    ts::SetReadOnly(T("a"), true);
    Options().Terminate = false;
    Options().Quiet = true;
    Disk_FileList list(S());
    list.SetAllMarks(1);
    lt::CoutCapture out;
    list.CopyTo(T());
    // Quiet drops the "Copying" lines of both files but keeps the error and its bell.
    EXPECT_EQ(out.Text(), "ERROR: Unable to copy file " + S("a") + "\n\a");
    EXPECT_EQ(ts::ReadFile(T("a")), "old");
    EXPECT_EQ(ts::ReadFile(T("b")), "bee");
    // Copied is set by success and not by the attempt: a was tried and stays false. The delete
    // pass of a move between drives depends on this.
    for (const auto& f : list.Files) EXPECT_EQ(f.Copied, f.Name == "b") << f.Name;
    ts::SetReadOnly(T("a"), false);
}

TEST_F(FileOpsTest, CopyToUnderConfirmCopiesOnlyWhatWasAnsweredYes) {
    Source("a");
    Source("b");
    ts::MakeDirs(T());
    Options().Confirm = true;
    Disk_FileList list(S());
    list.SetAllMarks(1);
    const std::string first = list.Files[0].Name, second = list.Files[1].Name;
    // The answers go by position in the list, not by name: whichever file is listed first gets "n"
    // and stays behind.
    lt::CinFeed answers("n\ny\n");
    lt::CoutCapture out;
    list.CopyTo(T());
    EXPECT_EQ(out.Text(), "Copy file " + S(first) + "? Copy file " + S(second) + "? " + Copying(S(second), T(second)));
    EXPECT_FALSE(ts::Exists(T(first)));
    EXPECT_TRUE(ts::Exists(T(second)));
}

TEST_F(FileOpsTest, FileListedTwiceIsHandledOncePerOperation) {
    Source("a.txt", "A");
    ts::MakeDirs(T());
    ts::MakeDirs(dir / "U");
    const std::string twice = ";*.txt";
    // The second element names no directory, yet it finds a.txt beside the first one. The count of
    // 2 below proves that the file really is listed twice; without it, the single lines expected
    // later would show nothing.
    Disk_FileList list(S("a.txt") + twice);
    ASSERT_EQ(list.NFiles(), 2);
    list.SetAllMarks(1);
    {
        lt::CoutCapture out;
        list.CopyTo(T());
        EXPECT_EQ(out.Text(), Copying(S("a.txt"), T("a.txt")));
    }
    {
        Disk_FileList target(dir / "U");
        lt::CoutCapture out;
        // CopyFrom takes the same doubled text as its source and needs no marks, but it too must
        // copy the file once.
        target.CopyFrom(S("a.txt") + twice);
        EXPECT_EQ(out.Text(), Copying(S("a.txt"), dir / "U/a.txt"));
    }
    // A move replaces only a partner: the copy just made goes first.
    std::filesystem::remove(dir / "U/a.txt");
    {
        lt::CoutCapture out;
        list.MoveTo(dir / "U/");
        EXPECT_EQ(out.Text(), "Moving " + S("a.txt") + " to " + (dir / "U/a.txt") + "\n");
    }
    Disk_FileList moved((dir / "U/a.txt") + twice);
    moved.SetAllMarks(1);
    lt::CoutCapture out;
    moved.Delete();
    EXPECT_EQ(out.Text(), "Deleting " + (dir / "U/a.txt") + "\n");
    EXPECT_FALSE(ts::Exists(dir / "U/a.txt"));
    // The copy in T was made by the first step and is out of reach of the later move and delete.
    EXPECT_EQ(ts::ReadFile(T("a.txt")), "A");
}

TEST_F(FileOpsTest, CopyFromCopiesEveryFileOfTheOtherSetWithoutMarks) {
    Source("a.txt", "A");
    Source("b.doc", "B");
    ts::MakeDirs(T());
    Disk_FileList target(T());
    lt::CoutCapture out;
    target.CopyFrom(S("*.txt"));
    EXPECT_EQ(out.Text(), Copying(S("a.txt"), T("a.txt")));
    EXPECT_EQ(ts::ReadFile(T("a.txt")), "A");
    EXPECT_FALSE(ts::Exists(T("b.doc")));
}

// ---- deleting ----

TEST_F(FileOpsTest, DeleteRemovesMarkedFilesOnly) {
    Source("a");
    Source("b");
    Disk_FileList list(S());
    // With two files listed, a is either entry 0 or entry 1, depending on the order the search
    // returned.
    const int a = list.Files[0].Name == "a" ? 0 : 1;
    list.MarkEntry(a);
    lt::CoutCapture out;
    list.Delete();
    EXPECT_EQ(out.Text(), "Deleting " + S("a") + "\n");
    EXPECT_FALSE(ts::Exists(S("a")));
    EXPECT_TRUE(ts::Exists(S("b")));
}

// Terminate lets a failed copy pass but not a failed deletion: the run halts with the switch off.
// The "Deleting" line is already out by then, and the file is still there.
TEST_F(FileOpsTest, DeletingAReadOnlyFileHaltsEvenUnderNoTerminate) {
    Source("ro");
    ts::SetReadOnly(S("ro"), true);
    Options().Terminate = false;
    Disk_FileList list(S());
    list.SetAllMarks(1);
    EXPECT_HALT_OUTPUT(list.Delete(), "Deleting " + S("ro") + "\n" + lt::HaltLines("Error deleting file " + S("ro")));
    EXPECT_TRUE(ts::Exists(S("ro")));
    ts::SetReadOnly(S("ro"), false);
}

// ---- moving ----

TEST_F(FileOpsTest, MoveOnOneDriveMovesFileByFile) {
    Source("with space & more.txt", "M");
    Source("stay.txt");
    ts::MakeDirs(T());
    Disk_FileList list(S());
    const int m = list.Files[0].Name == "stay.txt" ? 1 : 0;
    list.MarkEntry(m);
    lt::CoutCapture out;
    list.MoveTo(T());
    EXPECT_EQ(out.Text(), "Moving " + S("with space & more.txt") + " to " + T("with space & more.txt") + "\n");
    EXPECT_FALSE(ts::Exists(S("with space & more.txt")));
    EXPECT_EQ(ts::ReadFile(T("with space & more.txt")), "M");
    EXPECT_TRUE(ts::Exists(S("stay.txt")));
}

// The files go from S to T by a move, back by a copy, and are then deleted from T. Each holds its
// own name as contents, so the last check would also notice two files that had changed places.
TEST_F(FileOpsTest, QuietMovesAndDeletesAwkwardNamesWithoutALine) {
    std::vector<std::string> names = {"$x 100%.txt", "a&b c.txt"};
    if (!ts::IsWindowsBuild()) names.push_back("it's \"q\".txt");
    for (const auto& n : names) Source(n, n);
    ts::MakeDirs(T());
    Options().Quiet = true;
    Disk_FileList list(S());
    list.SetAllMarks(1);
    lt::CoutCapture out;
    list.MoveTo(T());
    Disk_FileList moved(T());
    moved.SetAllMarks(1);
    moved.CopyTo(S());
    moved.Delete();
    EXPECT_EQ(out.Text(), "");
    for (const auto& n : names) {
        EXPECT_EQ(ts::ReadFile(S(n)), n);
        EXPECT_FALSE(ts::Exists(T(n))) << n;
    }
}

// A move makes no target directory, unlike CopyTo: T itself does not exist here, and the run halts
// with the source still in place.
TEST_F(FileOpsTest, MoveIntoMissingDirectoryHalts) {
    Source("f");
    Disk_FileList list(S());
    list.SetAllMarks(1);
    const std::string missing = T("missing") + ts::Sep();
    EXPECT_HALT_OUTPUT(list.MoveTo(missing), "Moving " + S("f") + " to " + missing + "f\n" +
                                                 lt::HaltLines("Error Moveing file " + S("f")));
    EXPECT_TRUE(ts::Exists(S("f")));
}

TEST_F(FileOpsTest, MoveBetweenDrivesIsChosenByTheDrivePrefix) {
    using plat::PathStyle;
    EXPECT_EQ(ChooseMoveMethod("C:\\a\\", "D:\\b\\", PathStyle::Windows), MoveMethod::CopyThenDelete);
    EXPECT_EQ(ChooseMoveMethod("c:\\a\\", "C:\\b\\", PathStyle::Windows), MoveMethod::PerFile);
    EXPECT_EQ(ChooseMoveMethod("a\\", "b\\", PathStyle::Windows), MoveMethod::PerFile);
    // A path without a drive prefix counts as another drive than "C:", even if the current
    // directory happens to be on C. Two paths without one, as in the line above, count as the same
    // drive.
    EXPECT_EQ(ChooseMoveMethod("C:\\a\\", "b\\", PathStyle::Windows), MoveMethod::CopyThenDelete);
    EXPECT_EQ(ChooseMoveMethod("/a/", "/b/", PathStyle::Posix), MoveMethod::PerFile);
}

// One file for each outcome: a is copied and then deleted, b is refused, and c is accepted but
// cannot replace its read-only target. Only a may leave the source, since deleting c would lose
// the sole copy of its new contents.
TEST_F(FileOpsTest, MoveBetweenDrivesDeletesOnlyWhatItCopied) {
    Source("a", "A");
    Source("b", "B");
    Source("c", "C");
    ts::MakeDirs(T());
    ts::WriteFile(T("c"), "old");
    ts::SetReadOnly(T("c"), true);
    Options().Confirm = true;
    Options().Terminate = false;
    Options().Quiet = true;
    Disk_FileList list(S());
    list.SetAllMarks(1);
    // Answers in list order: copy a yes, copy b no, copy c yes (fails), then
    // the delete pass asks about a alone.
    std::string answers, questions;
    // If the list runs a, b, c, the input becomes "y n y y": three answers for the copy pass and
    // one for the delete pass. A delete question about b or c would appear in the captured text
    // and fail the comparison.
    for (const auto& f : list.Files) {
        answers += f.Name == "b" ? "n " : "y ";
        questions += "Copy file " + S(f.Name) + "? ";
        if (f.Name == "c") questions += "ERROR: Unable to copy file " + S("c") + "\n\a";
    }
    answers += "y";
    questions += "Delete file " + S("a") + "? ";
    lt::CinFeed feed(answers);
    lt::CoutCapture out;
    list.MoveByCopyThenDelete(T());
    EXPECT_EQ(out.Text(), questions);
    EXPECT_FALSE(ts::Exists(S("a")));
    EXPECT_EQ(ts::ReadFile(T("a")), "A");
    EXPECT_EQ(ts::ReadFile(S("b")), "B");
    EXPECT_FALSE(ts::Exists(T("b")));
    EXPECT_EQ(ts::ReadFile(S("c")), "C");
    EXPECT_EQ(ts::ReadFile(T("c")), "old");
    ts::SetReadOnly(T("c"), false);
}

}  // namespace

namespace {

// The same fixture under a name of its own, so that the dry run tests can be selected as a group.
class DryRunOps : public FileOpsTest {};

// The move between drives prints its copy pass and its delete pass as a real
// run does, and touches neither side.
TEST_F(DryRunOps, MoveBetweenDrivesPrintsBothPassesAndChangesNothing) {
    Source("a", "A");
    Source("b", "B");
    Options().DryRun = true;
    // Confirm is on and the input is empty. Were a question asked, it would show in the output and
    // be answered no; the full list of lines proves that a dry run does not ask.
    Options().Confirm = true;
    Disk_FileList list(S());
    list.SetAllMarks(1);
    std::string expected;
    for (const auto& f : list.Files) expected += Copying(S(f.Name), T(f.Name));
    // The deletions are listed although nothing was copied, so a dry run has to count an announced
    // copy as done. All copies come before the first deletion.
    for (const auto& f : list.Files) expected += "Deleting " + S(f.Name) + "\n";
    lt::CinFeed feed("");
    lt::CoutCapture out;
    list.MoveByCopyThenDelete(T());
    EXPECT_EQ(out.Text(), expected);
    EXPECT_EQ(ts::ReadFile(S("a")), "A");
    EXPECT_EQ(ts::ReadFile(S("b")), "B");
    // T was never made, and the expected text has no line about making it.
    EXPECT_FALSE(ts::Exists(T()));
}

}  // namespace
