// Every action word: what it writes and what it leaves on disk.
#include <filesystem>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

// Each side starts with one file that the other lacks, so the tree left behind shows which
// direction an action worked in.
class Actions : public TwinfoldTest {
protected:
    void SetUp() override {
        File("one/a.txt", "A");
        File("two/b.txt", "B");
    }
};

// The message carries no line end; the confirmation test, which builds its output by hand, has to
// add one.
std::string Copying(const std::string& from, const std::string& to) {
    return "Copying " + Rel(from) + " to " + Rel(to);
}
std::string Moving(const std::string& from, const std::string& to) {
    return "Moving " + Rel(from) + " to " + Rel(to);
}
std::string Deleting(const std::string& path) { return "Deleting " + Rel(path); }

struct ActionCase {
    Names args;  // the action word and what follows it
    Names output;
    // Only the files expected afterwards are listed; the loop adds the two directories, which
    // survive even when they are emptied.
    Names tree;
};

TEST_F(Actions, EachActionWordActsOnItsSidesInOrder) {
    // The letter names the file and the digit the side it lies on, so a2 is a.txt once it has
    // reached "two". It is built with the same default time as a1, so a copy is expected to keep
    // its source's time.
    const std::string a1 = F("one/a.txt", "A"), b2 = F("two/b.txt", "B");
    const std::string a2 = F("two/a.txt", "A"), b1 = F("one/b.txt", "B");
    const Names list1 = Listing(Rel("one/") + "*.*", {"a.txt"});
    const Names list2 = Listing(Rel("two/") + "*.*", {"b.txt"});
    const std::string copy1 = Copying("one/a.txt", "two/a.txt"), copy2 = Copying("two/b.txt", "one/b.txt");
    const std::string move1 = Moving("one/a.txt", "two/a.txt"), move2 = Moving("two/b.txt", "one/b.txt");
    // The digit means different things: in Copy1, Move1 and Delete1 it names the side whose files
    // are taken, but in Update1 the side that receives them, so Update1 copies from "two" to
    // "one". Upper and lower case are equal throughout. List, Copy, Move and Delete work on what a
    // marker such as AllB has marked; without one, Copy1 does nothing and still exits with 0.
    const std::vector<ActionCase> cases = {
        {{"List1", "AllB"}, list1, {a1, b2}},
        {{"list1", "AllB"}, list1, {a1, b2}},
        {{"LIST1", "AllB"}, list1, {a1, b2}},
        {{"List2", "AllB"}, list2, {a1, b2}},
        {{"ListB", "AllB"}, list1 + list2, {a1, b2}},
        {{"Listb", "AllB"}, list1 + list2, {a1, b2}},
        {{"List1"}, {}, {a1, b2}},  // nothing marked
        {{"Copy1", "AllB"}, {copy1}, {a1, a2, b2}},
        {{"CopyFrom1", "AllB"}, {copy1}, {a1, a2, b2}},
        {{"copyfrom1", "AllB"}, {copy1}, {a1, a2, b2}},
        {{"Copy2", "AllB"}, {copy2}, {a1, b1, b2}},
        {{"CopyFrom2", "AllB"}, {copy2}, {a1, b1, b2}},
        // The second direction works from the lists as read: a.txt is not copied back.
        {{"CopyB", "AllB"}, {copy1, copy2}, {a1, b1, a2, b2}},
        {{"CopyFromb", "AllB"}, {copy1, copy2}, {a1, b1, a2, b2}},
        {{"Copy1"}, {}, {a1, b2}},
        {{"Move1", "AllB"}, {move1}, {a2, b2}},
        {{"MoveFrom1", "AllB"}, {move1}, {a2, b2}},
        {{"Move2", "AllB"}, {move2}, {a1, b1}},
        {{"MoveFrom2", "AllB"}, {move2}, {a1, b1}},
        {{"MoveB", "AllB"}, {move1, move2}, {b1, a2}},
        {{"MoveFromB", "AllB"}, {move1, move2}, {b1, a2}},
        {{"Delete1", "AllB"}, {Deleting("one/a.txt")}, {b2}},
        {{"Del1", "AllB"}, {Deleting("one/a.txt")}, {b2}},
        {{"Delete2", "AllB"}, {Deleting("two/b.txt")}, {a1}},
        {{"Del2", "AllB"}, {Deleting("two/b.txt")}, {a1}},
        {{"DeleteB", "AllB"}, {Deleting("one/a.txt"), Deleting("two/b.txt")}, {}},
        {{"delb", "AllB"}, {Deleting("one/a.txt"), Deleting("two/b.txt")}, {}},
        {{"Update1"}, {copy2}, {a1, b1, b2}},
        {{"Up1"}, {copy2}, {a1, b1, b2}},
        {{"Update2"}, {copy1}, {a1, a2, b2}},
        {{"up2"}, {copy1}, {a1, a2, b2}},
        // The compound actions mark by themselves, whatever the markers marked.
        {{"Update2", "All2"}, {copy1}, {a1, a2, b2}},
        {{"Sync"}, {copy1, copy2}, {a1, b1, a2, b2}},
        {{"Sync", "All1"}, {copy1, copy2}, {a1, b1, a2, b2}},
        {{"Syn"}, {copy1, copy2}, {a1, b1, a2, b2}},
        {{"Synch"}, {copy1, copy2}, {a1, b1, a2, b2}},
        {{"Synchronize"}, {copy1, copy2}, {a1, b1, a2, b2}},
        {{"UpdateB"}, {copy1, copy2}, {a1, b1, a2, b2}},
        {{"updateb"}, {copy1, copy2}, {a1, b1, a2, b2}},
    };
    for (const auto& c : cases) {
        // Actions change the disk, so each row gets a directory of its own and the fixture's files
        // are not used in these runs.
        ts::TempDir scratch;
        ts::WriteFile(ts::Join(scratch.Path(), Rel("one/a.txt")), "A");
        // Both files get one fixed time, because the tree comparison covers times as well as
        // contents.
        ts::SetTime(ts::Join(scratch.Path(), Rel("one/a.txt")), 2020, 1, 1, 12, 0, 0);
        ts::WriteFile(ts::Join(scratch.Path(), Rel("two/b.txt")), "B");
        ts::SetTime(ts::Join(scratch.Path(), Rel("two/b.txt")), 2020, 1, 1, 12, 0, 0);
        // One side is given with a trailing separator and the other without, so both spellings are
        // exercised.
        Names args = {Rel("one/"), "two"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = ts::Run(ts::ProgramPath("TWINFOLD_EXE"), args, scratch.Path());
        Names tree = {D("one"), D("two")};
        tree.insert(tree.end(), c.tree.begin(), c.tree.end());
        EXPECT_EQ(r.output, Out(c.output)) << c.args[0];
        EXPECT_EQ(r.exitCode, 0) << c.args[0];
        EXPECT_EQ(ts::DumpTree(scratch.Path()), TreeOf(tree)) << c.args[0];
    }
}

TEST_F(Actions, InvalidActionWordsHaltBeforeAnyFileIsTouched) {
    // The last character is judged first, and a wrong one is reported with the whole word. If it
    // is valid it is taken off and the rest looked up, so "Update12" is reported as "Update1", and
    // "Sync1" as "Sync" although Sync alone is an action. The empty word leaves two spaces in its
    // message.
    const std::vector<std::pair<Names, std::string>> cases = {
        {{"Copy3", "AllB"}, "Action Copy3 does not end in 1, 2, or B."},
        {{"List", "AllB"}, "Action List does not end in 1, 2, or B."},
        {{"Up"}, "Action Up does not end in 1, 2, or B."},
        {{"Update"}, "Action Update does not end in 1, 2, or B."},
        {{"", "AllB"}, "Action  does not end in 1, 2, or B."},
        {{"Sync1"}, "Unrecognized action: Sync"},
        {{"Frob2", "AllB"}, "Unrecognized action: Frob"},
        {{"Update12"}, "Unrecognized action: Update1"},
    };
    // One snapshot serves all the rows: a change made by any of them shows in the comparison after
    // the loop, though not which row made it.
    const std::string before = Tree();
    for (const auto& [words, message] : cases) {
        Names args = {Rel("one/"), "two"};
        args.insert(args.end(), words.begin(), words.end());
        const auto r = Run(args);
        EXPECT_EQ(r.output, Out(Halt(message))) << message;
        EXPECT_EQ(r.exitCode, 1) << message;
    }
    EXPECT_EQ(Tree(), before);
}

TEST_F(Actions, UpdatesCopyOnlyMissingAndNewerFiles) {
    // x is newer in "one", z is newer in "two", and s is the same in both, so each update has one
    // file to copy, one it must not overwrite with an older version, and one to leave alone.
    File("one/x.txt", "x new", 2021);
    File("two/x.txt", "x old");
    File("one/z.txt", "z old");
    File("two/z.txt", "z new", 2021);
    File("one/s.txt", "same");
    File("two/s.txt", "same");
    // Without the two files from SetUp each name exists on both sides, and only the times decide
    // what is copied.
    std::filesystem::remove(P("one/a.txt"));
    std::filesystem::remove(P("two/b.txt"));
    auto r = Run({Rel("one/"), "two", "Update2"});
    EXPECT_EQ(r.output, Out({Copying("one/x.txt", "two/x.txt")}));
    EXPECT_EQ(ts::ReadFile(P("two/x.txt")), "x new");
    EXPECT_EQ(ts::ReadFile(P("one/z.txt")), "z old");
    r = Run({Rel("one/"), "two", "Update1"});
    EXPECT_EQ(r.output, Out({Copying("two/z.txt", "one/z.txt")}));
    EXPECT_EQ(Tree("one"), Tree("two"));
    // Sync finds nothing left to do, which requires that the copies took over the 2021 times; a
    // copy stamped with the current time would count as newer and be copied back.
    r = Run({Rel("one/"), "two", "Sync"});
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exitCode, 0);
    const std::string newer = "2021-01-01 12:00:00";
    EXPECT_EQ(Tree(), TreeOf({D("one"), F("one/s.txt", "same"), F("one/x.txt", "x new", newer),
                              F("one/z.txt", "z new", newer), D("two"), F("two/s.txt", "same"),
                              F("two/x.txt", "x new", newer), F("two/z.txt", "z new", newer)}));
}

TEST_F(Actions, ConfirmationAnswersComeFromStandardInputCharacterByCharacter) {
    File("one/b.txt", "B");
    File("one/c.txt", "C");
    // Files are handled in the order the file system lists them, which need not be alphabetical,
    // so the expected text is built from that order.
    const Names order = InSearchOrder(P("one"), {"a.txt", "b.txt", "c.txt"});
    ASSERT_EQ(order.size(), 3u);
    // "yes": y answers the first question, e and s the next two, both no.
    const auto r = Run({Rel("one/"), "two", "Delete1", "All1", "/c"}, "yes\n");
    const std::string nl = ts::NativeNewline();
    const std::string ask = "Delete file " + Rel("one/");
    // A question ends without a line break and the piped answer is not echoed, so after a refusal
    // the next question follows on the same line. Only the "Deleting" message ends its line.
    EXPECT_EQ(r.output, ask + order[0] + "? " + Deleting("one/" + order[0]) + nl + ask + order[1] + "? " +
                            ask + order[2] + "? ");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(ts::Exists(P("one/" + order[0])));
    EXPECT_TRUE(ts::Exists(P("one/" + order[1])));
    EXPECT_TRUE(ts::Exists(P("one/" + order[2])));
}

TEST_F(Actions, ProbabilityBelowZeroLetsNothingThroughAndOneLetsEverything) {
    File("one/b.txt", "B");
    File("one/c.txt", "C");
    // This leaves "two" empty, so that its tree can be compared with "" after the first run and
    // with all of "one" after the second.
    std::filesystem::remove(P("two/b.txt"));
    // The two extremes make the outcome certain, so the test does not depend on chance. This run
    // lacks /q, so its empty output already shows that no file was copied.
    auto r = Run({Rel("one/"), "two", "Copy1", "All1", "/p-1"});
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(Tree("two"), "");
    // With /q the copies are not reported, so here the tree comparison alone proves that they were
    // made.
    r = Run({Rel("one/"), "two", "Copy1", "All1", "/p1", "/q"});
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("two"), Tree("one"));
}

}  // namespace
}  // namespace tf
