// "TwoWay": a two-way sync that remembers what both sides held after its last
// complete run, so deletions and changes are carried over both ways, changes
// on both sides keep both files, and a change beats a deletion.
#include <algorithm>
#include <functional>
#include <regex>

#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;
// WithoutRecord looks for this text anywhere in a line, so no other test file may have it in its
// name or contents.
const char* const kRecord = ".twinfold-twoway";

std::string Copying(const std::string& from, const std::string& to) {
    return "Copying " + Rel(from) + " to " + Rel(to);
}
std::string Deleting(const std::string& file) { return "Deleting " + Rel(file); }

// The tree's lines without the record's.
std::string WithoutRecord(const std::string& tree) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t end; (end = tree.find('\n', start)) != std::string::npos; start = end + 1) {
        // The line keeps its "\n", so the result has the form TreeOf gives and the two can be
        // compared directly.
        const std::string line = tree.substr(start, end - start + 1);
        if (line.find(kRecord) == std::string::npos) out += line;
    }
    return out;
}

// "<c>" stands for the run's date and time in conflict names.
std::string WithStamp(std::string text, const std::string& stamp) {
    // Each search starts again at the front, so the stamp must not contain "<c>" itself. An empty
    // stamp just removes the mark; where a conflict was expected but none reported, the names then
    // fail to match.
    for (std::size_t at; (at = text.find("<c>")) != std::string::npos;) text.replace(at, 3, stamp);
    return text;
}
Names WithStamp(Names lines, const std::string& stamp) {
    for (auto& l : lines) l = WithStamp(l, stamp);
    return lines;
}

// Syncs "one" (side 1) with "two" (side 2) in the scratch directory. Base makes both sides alike
// and Sync runs the program; RecordPaths and FilesOf then give what the record claims and what a
// side really holds, in a form that can be compared.
class TwoWay : public TwinfoldTest {
protected:
    ts::RunResult Sync(const Names& more = {}) {
        Names args = {Rel("one/"), "two", "TwoWay", "/r"};
        // Further switches come after the fixed arguments, so a test passes only what differs,
        // such as "/n" or "/force".
        args.insert(args.end(), more.begin(), more.end());
        return Run(args);
    }
    // The paths the record names, and that both sides' records are one text.
    Names RecordPaths() {
        const std::string r1 = ts::ReadFile(P("one/" + std::string(kRecord)));
        // EXPECT_EQ is used because ASSERT_EQ returns without a value and does not compile in a
        // function that returns Names.
        EXPECT_EQ(r1, ts::ReadFile(P("two/" + std::string(kRecord))));
        Names paths;
        std::size_t start = 0;
        int line = 0;
        for (std::size_t end; (end = r1.find('\n', start)) != std::string::npos; start = end + 1) {
            // The entries start on the fourth line; the three before it name no path.
            if (++line <= 3) continue;
            const std::string text = r1.substr(start, end - start);
            // The inner find gives the first blank and the outer one the second; the path is the
            // rest. "x y d/g.txt" gives "d/g.txt", and a blank within the path would be kept.
            paths.push_back(text.substr(text.find(' ', text.find(' ') + 1) + 1));
        }
        return paths;
    }
    // The files of one side, as paths with "/", the record left out (the
    // names of these tests hold no blank).
    Names FilesOf(const std::string& side) {
        Names files;
        const std::string tree = WithoutRecord(Tree(side));
        std::size_t start = 0;
        // Directory lines are passed over. In "f d/g.txt 6 ..." at start 0 the next blank is at 9,
        // so the path is the 9 - 0 - 2 = 7 characters after the mark.
        for (std::size_t end; (end = tree.find('\n', start)) != std::string::npos; start = end + 1)
            if (tree.compare(start, 2, "f ") == 0) files.push_back(tree.substr(start + 2, tree.find(' ', start + 2) - start - 2));
        // RecordPaths keeps the record's own order, so comparing the two lists also requires the
        // record to be sorted by path.
        std::sort(files.begin(), files.end());
        return files;
    }
    // Removing both sides takes their records along, so the next Sync is a first run. Contents and
    // dates are the same on both sides, which leaves that run nothing to copy. kBase describes
    // this same tree and has to change with it.
    void Base() {
        ts::RemoveTree(P("one"));
        ts::RemoveTree(P("two"));
        // side is a std::string, not a char pointer, so that + can join it to the literals below.
        for (const std::string side : {"one/", "two/"}) {
            File(side + "keep.txt", "keep");
            File(side + "f.txt", "base f");
            File(side + "d/g.txt", "base g");
            File(side + "d/h.txt", "base h");
            File(side + "e/k.txt", "base k");
        }
    }
    void Remove(const std::string& path) { ts::RemoveTree(P(path)); }
};

// Takes the stamp from the first conflict name in the output: ten characters of date, an
// underscore and eight of time. Without a conflict it is empty. WithStamp puts this one stamp in
// for each mark, so the conflict names of a run must share it.
std::string StampIn(const std::string& output) {
    std::smatch m;
    if (!std::regex_search(output, m, std::regex("\\.conflict-([0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9-]{8})"))) return "";
    return m[1].str();
}

// The entries carry F's default time, which equals the default date and time of File, so they
// match what Base writes.
const Names kBase = {F("keep.txt", "keep"), F("f.txt", "base f"), D("d"), F("d/g.txt", "base g"),
                     F("d/h.txt", "base h"), D("e"), F("e/k.txt", "base k")};

// Entries are compared as whole lines with size, time and contents. One that differs in any of
// these removes nothing, and the old line then shows up in the tree comparison. A changed file is
// therefore taken out with its old line and added with its new one.
Names Without(Names tree, const Names& gone) {
    for (const auto& g : gone) tree.erase(std::remove(tree.begin(), tree.end(), g), tree.end());
    return tree;
}
// Added entries may stand at the end, since TreeOf and Sorted put them in order later.
Names With(Names tree, const Names& more) {
    tree.insert(tree.end(), more.begin(), more.end());
    return tree;
}

// The times File sets when only the year is given. Two different years let a row decide which
// side's file is the newer.
const std::string k2021 = "2021-01-01 12:00:00", k2022 = "2022-01-01 12:00:00";

// Each row changes a pair of sides already in sync and gives the lines, the exit code and the one
// tree both sides must then have. Rows that expect a WARNING expect exit code 2, the others 0.
TEST_F(TwoWay, EachChangeSinceTheLastRunIsCarriedOverAsTheRecordShows) {
    const struct {
        const char* what;
        std::function<void()> change;
        Names lines;
        int exitCode;
        Names tree;  // of either side afterwards
    } cases[] = {
        {"nothing changed", [] {}, {}, 0, kBase},
        {"changed on side 1", [this] { File("one/f.txt", "new f", 2021); },
         {Copying("one/f.txt", "two/f.txt")}, 0, With(Without(kBase, {F("f.txt", "base f")}), {F("f.txt", "new f", k2021)})},
        {"changed on side 2", [this] { File("two/d/g.txt", "new g", 2021); },
         {Copying("two/d/g.txt", "one/d/g.txt")}, 0,
         With(Without(kBase, {F("d/g.txt", "base g")}), {F("d/g.txt", "new g", k2021)})},
        {"new on either side",
         [this] {
             // One new file on each side makes a single run copy in both directions.
             File("one/n1.txt", "n1");
             File("two/d/n2.txt", "n2");
         },
         {Copying("one/n1.txt", "two/n1.txt"), Copying("two/d/n2.txt", "one/d/n2.txt")}, 0,
         With(kBase, {F("n1.txt", "n1"), F("d/n2.txt", "n2")})},
        {"deleted on side 1", [this] { Remove("one/f.txt"); }, {Deleting("two/f.txt")}, 0,
         Without(kBase, {F("f.txt", "base f")})},
        {"deleted on side 2", [this] { Remove("two/d/g.txt"); }, {Deleting("one/d/g.txt")}, 0,
         Without(kBase, {F("d/g.txt", "base g")})},
        {"deleted on both sides",
         [this] {
             // Both sides agree already, so nothing is printed; the record still has to drop
             // f.txt, which the RecordPaths check below shows.
             Remove("one/f.txt");
             Remove("two/f.txt");
         },
         {}, 0, Without(kBase, {F("f.txt", "base f")})},
        {"changed on both sides",
         [this] {
             // Side 2 has the later date, so its text takes the name f.txt on both sides, and side
             // 1's text lives on under the conflict name on both.
             File("one/f.txt", "f by one", 2021);
             File("two/f.txt", "f by two", 2022);
         },
         {"WARNING: Conflict: " + Rel("two/f.txt") + " and " + Rel("one/f.txt") +
              " both changed; the older is kept as " + Rel("one/f.conflict-<c>.txt"),
          Copying("two/f.txt", "one/f.txt"), Copying("one/f.conflict-<c>.txt", "two/f.conflict-<c>.txt")},
         2, With(Without(kBase, {F("f.txt", "base f")}), {F("f.txt", "f by two", k2022), F("f.conflict-<c>.txt", "f by one", k2021)})},
        {"new on both sides, other contents, one date",
         [this] {
             // With equal dates neither file is older: side 1 keeps the name and side 2's file
             // gets the conflict name. The sizes, 5 and 6 bytes, tell the two apart.
             File("one/n.txt", "n one", 2021);
             File("two/n.txt", "n two!", 2021);
         },
         {"WARNING: Conflict: " + Rel("one/n.txt") + " and " + Rel("two/n.txt") +
              " both changed; the older is kept as " + Rel("two/n.conflict-<c>.txt"),
          Copying("one/n.txt", "two/n.txt"), Copying("two/n.conflict-<c>.txt", "one/n.conflict-<c>.txt")},
         2, With(kBase, {F("n.txt", "n one", k2021), F("n.conflict-<c>.txt", "n two!", k2021)})},
        {"new on both sides, alike",
         [this] {
             // The same size, date and contents on both sides are no conflict even though the
             // record does not know the file; it only has to be entered there.
             File("one/n.txt", "n");
             File("two/n.txt", "n");
         },
         {}, 0, With(kBase, {F("n.txt", "n")})},
        {"changed on side 1, deleted on side 2",
         [this] {
             // The change wins over the deletion. The warning alone makes the exit code 2, as the
             // copy itself succeeds.
             File("one/f.txt", "f by one", 2021);
             Remove("two/f.txt");
         },
         {"WARNING: Changed " + Rel("one/f.txt") + " is copied back to " + Rel("two/") + ", where it was deleted",
          Copying("one/f.txt", "two/f.txt")},
         2, With(Without(kBase, {F("f.txt", "base f")}), {F("f.txt", "f by one", k2021)})},
        {"a directory deleted on side 1, a file below it changed on side 2",
         [this] {
             // Both files below one/d go. g.txt changed on side 2 and comes back, so the directory
             // is made again; h.txt did not change there, so its deletion is carried over to side
             // 2.
             Remove("one/d");
             File("two/d/g.txt", "new g", 2021);
         },
         With({"WARNING: Changed " + Rel("two/d/g.txt") + " is copied back to " + Rel("one/d/") +
                   ", where it was deleted",
               Copying("two/d/g.txt", "one/d/g.txt")},
              With(Created("one/d"), {Deleting("two/d/h.txt")})),
         2, With(Without(kBase, {F("d/g.txt", "base g"), F("d/h.txt", "base h")}), {F("d/g.txt", "new g", k2021)})},
        {"a directory deleted on side 2, unchanged on side 1", [this] { Remove("two/e"); },
         {Deleting("one/e/k.txt"), "Deleting directory " + Rel("one/e")}, 0,
         Without(kBase, {D("e"), F("e/k.txt", "base k")})},
        {"a new directory on side 2", [this] { File("two/new/x.txt", "x"); },
         With({Copying("two/new/x.txt", "one/new/x.txt")}, Created("one/new")), 0,
         With(kBase, {D("new"), F("new/x.txt", "x")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Base();
        const auto first = Sync();
        // The first run only writes the record. Were anything copied here, the change below would
        // not be the only difference the second run sees, so the test stops.
        ASSERT_EQ(first.output, "");
        ASSERT_EQ(first.exitCode, 0);
        c.change();
        const auto r = Sync();
        // The time of the run cannot be known beforehand, so it is read from the output and put
        // into the expected lines and tree.
        const std::string stamp = StampIn(r.output);
        EXPECT_EQ(SortedLines(r.output), Sorted(WithStamp(c.lines, stamp)));
        EXPECT_EQ(r.exitCode, c.exitCode);
        Names tree = WithStamp(c.tree, stamp);
        // Both sides are held against the same tree, so a change carried over to one side only
        // would fail.
        EXPECT_EQ(WithoutRecord(Tree("one")), TreeOf(tree));
        EXPECT_EQ(WithoutRecord(Tree("two")), TreeOf(tree));
        EXPECT_EQ(RecordPaths(), FilesOf("one"));
        // The record holds the trees as they are now: nothing is left to do.
        const auto again = Sync();
        EXPECT_EQ(again.output, "");
        EXPECT_EQ(again.exitCode, 0);
    }
}

// Without a record both sides share, nothing is deleted: the union, the
// newer file winning, a pair of one date and two sizes a conflict.
TEST_F(TwoWay, TheFirstRunIsTheUnionOfBothSides) {
    File("one/a.txt", "A");
    File("two/b.txt", "B");
    // Both texts have 5 bytes and only the dates differ: the 2021 file replaces the other without
    // a conflict, as no record says that both changed.
    File("one/newer.txt", "newer", 2021);
    File("two/newer.txt", "older");
    // One date but 5 and 6 bytes, so no newer file can be picked: side 1 keeps the name and side
    // 2's text gets the conflict name.
    File("one/size.txt", "short");
    File("two/size.txt", "longer");
    File("one/sub/c.txt", "C");
    const auto r = Sync();
    const std::string stamp = StampIn(r.output);
    EXPECT_EQ(SortedLines(r.output),
              Sorted(WithStamp({Copying("one/a.txt", "two/a.txt"), Copying("one/newer.txt", "two/newer.txt"),
                                "WARNING: Conflict: " + Rel("one/size.txt") + " and " + Rel("two/size.txt") +
                                    " both changed; the older is kept as " + Rel("two/size.conflict-<c>.txt"),
                                Copying("one/size.txt", "two/size.txt"),
                                Copying("two/size.conflict-<c>.txt", "one/size.conflict-<c>.txt"),
                                Copying("two/b.txt", "one/b.txt"), Copying("one/sub/c.txt", "two/sub/c.txt")},
                               stamp)
                     + Created("two/sub")));
    EXPECT_EQ(r.exitCode, 2);
    const Names tree = WithStamp({F("a.txt", "A"), F("b.txt", "B"), F("newer.txt", "newer", k2021),
                                  F("size.txt", "short"), F("size.conflict-<c>.txt", "longer"), D("sub"),
                                  F("sub/c.txt", "C")},
                                 stamp);
    EXPECT_EQ(WithoutRecord(Tree("one")), TreeOf(tree));
    EXPECT_EQ(WithoutRecord(Tree("two")), TreeOf(tree));
    EXPECT_EQ(RecordPaths(), FilesOf("one"));

    // A record that only one side holds is no record: a file deleted on one
    // side comes back from the other, and nothing is deleted.
    ts::RemoveTree(P("two/" + std::string(kRecord)));
    // With a record on both sides this would delete two/a.txt; here the file is copied back
    // instead.
    Remove("one/a.txt");
    const auto union2 = Sync();
    EXPECT_EQ(union2.output, Out({Copying("two/a.txt", "one/a.txt")}));
    EXPECT_EQ(union2.exitCode, 0);
    // a.txt has returned with its old date, so the tree of the first run still holds.
    EXPECT_EQ(WithoutRecord(Tree("one")), TreeOf(tree));
}

// A side that cannot be read deletes nothing, and the record stays as it was.
TEST_F(TwoWay, ASideThatCannotBeReadChangesNothing) {
    Base();
    ASSERT_EQ(Sync().exitCode, 0);
    // Taken from side 2, as the missing side has no record to read.
    const std::string record = ts::ReadFile(P("two/" + std::string(kRecord)));
    // The dump covers the whole scratch directory, so it would also show a "missing" directory
    // made by the run.
    const std::string before = Tree();
    const auto r = Run({Rel("missing/"), "two", "TwoWay", "/r"});
    EXPECT_EQ(r.output, Out({"ERROR: Could not read directory " + Rel("missing/*.*")}));
    // Exit code 2 is an error reported by a run that was not halted; a halt gives 1, as in the
    // next test.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(ts::ReadFile(P("two/" + std::string(kRecord))), record);
}

// A side found empty (a mount point with nothing mounted), or most of a
// side's files gone, halts the run before any change; "/force" lets it go on.
TEST_F(TwoWay, ARunThatWouldDeleteMostOfASideHalts) {
    // Eleven and ten of twelve lie on either side of the limit: the first halts, the second goes
    // through. An empty message marks the row that is expected to run.
    const struct {
        const char* what;
        int files, removed;
        bool wholeSide;
        std::string message;
    } cases[] = {
        {"an empty side 1", 3, 3, true,
         "TwoWay found nothing in " + Rel("one/") + " and would delete the 3 files of " + Rel("two/") +
             "; /force lets it go ahead."},
        {"eleven of twelve gone", 12, 11, false,
         "TwoWay would delete 11 of the 12 files of " + Rel("two/") + "; /force lets it go ahead."},
        {"ten of twelve gone", 12, 10, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ts::RemoveTree(P("one"));
        ts::RemoveTree(P("two"));
        for (int i = 0; i < c.files; ++i) {
            File("one/sub/f" + std::to_string(i) + ".txt", "f" + std::to_string(i));
            File("two/sub/f" + std::to_string(i) + ".txt", "f" + std::to_string(i));
        }
        ASSERT_EQ(Sync().exitCode, 0);
        if (c.wholeSide) {
            // The record stays in "one", and the run must still report that it found nothing
            // there.
            ts::RemoveTree(P("one/sub"));
        } else {
            for (int i = 0; i < c.removed; ++i) Remove("one/sub/f" + std::to_string(i) + ".txt");
        }
        const std::string before = Tree();
        // "/q" leaves out the lines for deleted files, so the output is either empty or just the
        // halt.
        const auto r = Sync({"/q"});
        if (c.message.empty()) {
            EXPECT_EQ(r.output, "");
            EXPECT_EQ(r.exitCode, 0);
            EXPECT_EQ(FilesOf("two").size(), static_cast<std::size_t>(c.files - c.removed));
            // The "/force" part below only makes sense after a halt; here the files are deleted
            // already.
            continue;
        }
        EXPECT_EQ(r.output, Out(Halt(c.message)));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(Tree(), before);
        // The halt changed nothing, so the same deletions are still due. With eleven of twelve
        // gone, 12 - 11 = 1 file is left on side 2.
        const auto forced = Sync({"/q", "/force"});
        EXPECT_EQ(forced.exitCode, 0) << forced.output;
        EXPECT_EQ(FilesOf("two").size(), static_cast<std::size_t>(c.files - c.removed));
    }
}

// A directory that cannot be read deletes nothing on the other side, and the
// record is kept.
TEST_F(TwoWay, ADirectoryThatCannotBeReadDeletesNothingOnTheOtherSide) {
    if (!ts::CanMakeUnreadableDirectories()) GTEST_SKIP() << "no directory can be made unreadable to the program";
    Base();
    ASSERT_EQ(Sync().exitCode, 0);
    const std::string record = ts::ReadFile(P("one/" + std::string(kRecord)));
    // A change outside the unreadable directory, to show that the rest of the sync still goes on.
    File("two/f.txt", "new f", 2021);
    ts::GiveToOrdinaryUser(dir_.Path());
    const std::string before2 = Tree("two/d");
    ts::SetUnreadable(P("one/d"), true);
    const auto r = ts::RunSpecial(ts::ProgramPath("TWINFOLD_EXE"), {Rel("one/"), "two", "TwoWay", "/r"}, dir_.Path(),
                                  true);
    // Made readable again right after the run, before the checks.
    ts::SetUnreadable(P("one/d"), false);
    EXPECT_EQ(r.exitCode, 2);
    // Only the lines that matter are looked for, so other output does not fail the test.
    EXPECT_NE(r.output.find("ERROR: Could not read directory " + Rel("one/d/") + "*.*"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(Copying("two/f.txt", "one/f.txt")), std::string::npos) << r.output;
    EXPECT_EQ(Tree("two/d"), before2);
    // Both records stay as they were although f.txt was copied, because side 1 was not seen whole.
    EXPECT_EQ(ts::ReadFile(P("one/" + std::string(kRecord))), record);
    EXPECT_EQ(ts::ReadFile(P("two/" + std::string(kRecord))), record);
}

// With a versions folder, what the sync deletes or replaces is kept there.
TEST_F(TwoWay, AVersionsFolderKeepsWhatItDeletesAndReplaces) {
    Base();
    ASSERT_EQ(Sync().exitCode, 0);
    // One deletion and one replacement, on different sides, so that each side has a file to give
    // up.
    Remove("one/f.txt");
    File("two/d/g.txt", "new g", 2021);
    const auto r = Sync({"/v:vers"});
    std::smatch m;
    // The run's folder name is not known beforehand and is read from the output; "." matches
    // either separator. The test must stop without a match, as m[1] is used next.
    ASSERT_TRUE(std::regex_search(r.output, m, std::regex("vers.([0-9_-]{19})"))) << r.output;
    const std::string run = "vers/" + m[1].str();
    EXPECT_EQ(SortedLines(r.output),
              Sorted({"Keeping " + Rel("one/d/g.txt") + " as " + Rel(run + "/d/g.txt"),
                      Copying("two/d/g.txt", "one/d/g.txt"),
                      "Keeping " + Rel("two/f.txt") + " as " + Rel(run + "/f.txt"), Deleting("two/f.txt")}));
    EXPECT_EQ(r.exitCode, 0);
    // Files from both sides land in one folder under their paths within the side, with their old
    // contents and dates.
    EXPECT_EQ(Tree(run), TreeOf({F("f.txt", "base f"), D("d"), F("d/g.txt", "base g")}));
    EXPECT_EQ(Sync().output, "");
}

// A run that ended after writing side 2's record and before side 1's left
// records of two runs in a row: the older counts, so deletions carry on.
TEST_F(TwoWay, ARunEndedBetweenTheTwoRecordsIsNoFirstRun) {
    Base();
    ASSERT_EQ(Sync().exitCode, 0);
    const std::string older = ts::ReadFile(P("one/" + std::string(kRecord)));
    Remove("one/f.txt");
    ASSERT_EQ(Sync().output, Out({Deleting("two/f.txt")}));
    // Side 1 gets its record from before the second run, while side 2 keeps the new one: the state
    // of a run that ended between the two writes.
    ts::WriteFile(P("one/" + std::string(kRecord)), older);
    Remove("one/keep.txt");
    const auto r = Sync();
    // Taken as a first run, this would copy keep.txt back from side 2. f.txt is still in the older
    // record but gone from both sides, so it gives no line.
    EXPECT_EQ(r.output, Out({Deleting("two/keep.txt")}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Sync().output, "");
}

// A dry run says what it would do and changes nothing, the record neither.
TEST_F(TwoWay, ADryRunChangesNothing) {
    Base();
    ASSERT_EQ(Sync().exitCode, 0);
    Remove("one/f.txt");
    File("two/d/g.txt", "new g", 2021);
    // The dump takes in both sides with their records, so a record rewritten by the dry run would
    // show as well.
    const std::string before = Tree();
    const auto r = Sync({"/n"});
    EXPECT_EQ(SortedLines(r.output), Sorted({Copying("two/d/g.txt", "one/d/g.txt"), Deleting("two/f.txt")}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree(), before);
}

// A run halted part-way keeps the old record; the next run reaches what one
// run without the halt gives.
TEST_F(TwoWay, ARunHaltedPartWayIsCompletedByTheNext) {
    // Makes a change, a deletion and a new file on s1 and a change on s2. Both pairs of sides go
    // through it, so their end states can be compared. The names are passed without a closing "/".
    const auto changes = [this](const std::string& s1, const std::string& s2) {
        File(s1 + "/a.txt", "new a", 2021);
        ts::RemoveTree(P(s1 + "/f.txt"));
        File(s2 + "/d/g.txt", "new g", 2021);
        File(s1 + "/z.txt", "z");
    };
    // The reference: the same trees, one run.
    for (const std::string side : {"ref1/", "ref2/"}) {
        File(side + "a.txt", "a");
        File(side + "f.txt", "f");
        File(side + "d/g.txt", "g");
    }
    ASSERT_EQ(Run({Rel("ref1/"), "ref2", "TwoWay", "/r"}).exitCode, 0);
    changes("ref1", "ref2");
    const auto ref = Run({Rel("ref1/"), "ref2", "TwoWay", "/r"});
    ASSERT_EQ(ref.exitCode, 0) << ref.output;

    for (const std::string side : {"one/", "two/"}) {
        File(side + "a.txt", "a");
        File(side + "f.txt", "f");
        File(side + "d/g.txt", "g");
    }
    ASSERT_EQ(Sync().exitCode, 0);
    const std::string record = ts::ReadFile(P("one/" + std::string(kRecord)));
    changes("one", "two");
    // A read-only target stops the run at its copy.
    ts::SetReadOnly(P("two/a.txt"), true);
    const auto halted = Sync();
    // Writable again before the next run, which would otherwise halt at the same copy.
    ts::SetReadOnly(P("two/a.txt"), false);
    EXPECT_EQ(halted.exitCode, 1) << halted.output;
    // Because the old record is kept, the changes not yet carried over still count as changes in
    // the next run.
    EXPECT_EQ(ts::ReadFile(P("one/" + std::string(kRecord))), record);
    const auto next = Sync();
    EXPECT_EQ(next.exitCode, 0) << next.output;
    // Only the files are compared with the reference; the records are left out.
    EXPECT_EQ(WithoutRecord(Tree("one")), WithoutRecord(Tree("ref1")));
    EXPECT_EQ(WithoutRecord(Tree("two")), WithoutRecord(Tree("ref2")));
    EXPECT_EQ(Sync().output, "");
}

}  // namespace
}  // namespace tf
