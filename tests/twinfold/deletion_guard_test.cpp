// A mirror halts before it changes anything when its source holds nothing
// while its target holds files, or when it would delete more than half of
// the target's files and more than 10; "/force" lets it go ahead. Del, Move,
// Update and Sync are not guarded.
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

class DeletionGuard : public TwinfoldTest {
protected:
    // n files name0.txt ... below dir, each holding its own name.
    void Files(const std::string& dir, const std::string& name, int n) {
        for (int i = 0; i < n; ++i) File(dir + "/" + name + std::to_string(i) + ".txt", name + std::to_string(i));
    }
};

std::string Found(const std::string& word, const std::string& source, const std::string& target, int n) {
    return word + " found nothing in " + Rel(source) + " and would delete the " + std::to_string(n) +
           (n == 1 ? " file" : " files") + " of " + Rel(target) + "; /force lets it go ahead.";
}

std::string WouldDelete(const std::string& word, int n, int of, const std::string& target) {
    return word + " would delete " + std::to_string(n) + " of the " + std::to_string(of) + " files of " +
           Rel(target) + "; /force lets it go ahead.";
}

// An empty folder where a mount point has nothing mounted.
TEST_F(DeletionGuard, AMirrorFromAnEmptySourceHaltsAndDeletesNothing) {
    const struct {
        Names args;
        std::string message;
    } cases[] = {
        {{Rel("mnt/"), "bk", "Mirror2", "/r"}, Found("Mirror2", "mnt/", "bk/", 4)},
        {{Rel("bk/"), "mnt", "Mirror1", "/r"}, Found("Mirror1", "mnt/", "bk/", 4)},
        {{Rel("mnt/"), "bk", "mirror2", "/r", "/n"}, Found("mirror2", "mnt/", "bk/", 4)},
        // Without "/r" only the top's file would go.
        {{Rel("mnt/"), "bk", "Mirror2"}, Found("Mirror2", "mnt/", "bk/", 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ts::RemoveTree(P("mnt"));
        ts::RemoveTree(P("bk"));
        ts::MakeDirs(P("mnt"));
        File("bk/top.txt", "top");
        Files("bk/sub", "s", 3);
        const std::string before = Tree();
        const auto r = Run(c.args);
        EXPECT_EQ(r.output, Out(Halt(c.message)));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(Tree(), before);
    }
}

TEST_F(DeletionGuard, ForceLetsTheMirrorGoAhead) {
    ts::MakeDirs(P("mnt"));
    File("bk/top.txt", "top");
    File("bk/sub/s.txt", "s");
    const auto r = Run({Rel("mnt/"), "bk", "Mirror2", "/r", "/force"});
    EXPECT_EQ(r.output, Out({"Deleting " + Rel("bk/top.txt"), "Deleting " + Rel("bk/sub/s.txt"),
                             "Deleting directory " + Rel("bk/sub")}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("bk"), "");
}

// Deletions counted over the whole walk, directories the source lacks too;
// files the mirror replaces are not deletions.
TEST_F(DeletionGuard, MoreThanHalfOfTheTargetAndMoreThanTenHalts) {
    const struct {
        const char* what;
        int kept, gone, goneBelow, changed;
        bool recurse;
        std::string message;  // "" where the mirror goes ahead
    } cases[] = {
        {"eleven of twenty", 9, 11, 0, 0, true, WouldDelete("Mirror2", 11, 20, "bk/")},
        {"ten of twelve", 2, 10, 0, 0, true, ""},
        {"eleven of twenty-two: half", 11, 11, 0, 0, true, ""},
        {"most below the top", 4, 1, 10, 0, true, WouldDelete("Mirror2", 11, 15, "bk/")},
        {"below the top, without /r", 4, 1, 10, 0, false, ""},
        {"replaced files are kept files", 0, 3, 0, 12, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ts::RemoveTree(P("src"));
        ts::RemoveTree(P("bk"));
        Files("src", "k", c.kept);
        Files("bk", "k", c.kept);
        Files("bk", "g", c.gone);
        Files("bk/gone", "b", c.goneBelow);
        Files("bk", "c", c.changed);
        for (int i = 0; i < c.changed; ++i) File("src/c" + std::to_string(i) + ".txt", "changed", 2021);
        ts::MakeDirs(P("src"));
        const std::string before = Tree();
        Names args = {Rel("src/"), "bk", "Mirror2", "/q"};
        if (c.recurse) args.push_back("/r");
        const auto r = Run(args);
        if (!c.message.empty()) {
            EXPECT_EQ(r.output, Out(Halt(c.message)));
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(Tree(), before);
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // With "/q" the directory removed is all the run says.
        EXPECT_EQ(r.output, c.goneBelow && c.recurse ? Out({"Deleting directory " + Rel("bk/gone")}) : "");
        if (c.recurse) {
            EXPECT_EQ(Tree("bk"), Tree("src"));
        }
    }
}

// A pair that trips the guard halts the run before any pair has changed.
TEST_F(DeletionGuard, APairOfAControlFileHaltsTheRunBeforeTheFirstPairActs) {
    File("one/a.txt", "A");
    File("bk1/old.txt", "old");
    ts::MakeDirs(P("mnt"));
    File("bk2/kept.txt", "kept");
    ts::WriteFile(P("pairs.txt"), Rel("one/") + "\tbk1\r\n" + Rel("mnt/") + "\tbk2\r\n");
    const std::string before = Tree();
    const auto r = Run({"@pairs.txt", "Mirror2", "/r"});
    EXPECT_EQ(r.output, Out(Halt(Found("Mirror2", "mnt/", "bk2/", 1))));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Tree(), before);
}

// A source that holds only directories is not empty, nor is one whose files
// are all hidden and taken in by "/h"; a target left alone counts nothing.
TEST_F(DeletionGuard, OnlyWhatTheMirrorWouldTakeCounts) {
    ts::MakeDirs(P("src/sub"));
    File("bk/sub/x.txt", "X");
    const auto r = Run({Rel("src/"), "bk", "Mirror2", "/r"});
    EXPECT_EQ(r.output, Out({"Deleting " + Rel("bk/sub/x.txt")}));
    EXPECT_EQ(r.exitCode, 0);

    // Unreadable: the source's top-level directory is missing.
    Files("bk2", "f", 12);
    const std::string before = Tree("bk2");
    const auto missing = Run({Rel("none/"), "bk2", "Mirror2", "/r"});
    EXPECT_EQ(missing.output, Out({"ERROR: Could not read directory " + Rel("none/*.*")}));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(Tree("bk2"), before);
}

// The actions of old delete what they are told to.
TEST_F(DeletionGuard, OtherActionsAreNotGuarded) {
    const struct {
        Names args;
        Names lines;
        bool moved;  // the files are on side 1 afterwards
    } cases[] = {
        {{Rel("mnt/"), "bk", "Del2", "All2"}, {"Deleting " + Rel("bk/a.txt"), "Deleting " + Rel("bk/b.txt")}, false},
        {{Rel("mnt/"), "bk", "Move2", "All2"},
         {"Moving " + Rel("bk/a.txt") + " to " + Rel("mnt/a.txt"), "Moving " + Rel("bk/b.txt") + " to " +
                                                                     Rel("mnt/b.txt")}, true},
        {{Rel("mnt/"), "bk", "Sync"},
         {"Copying " + Rel("bk/a.txt") + " to " + Rel("mnt/a.txt"), "Copying " + Rel("bk/b.txt") + " to " +
                                                                      Rel("mnt/b.txt")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ts::RemoveTree(P("mnt"));
        ts::RemoveTree(P("bk"));
        ts::MakeDirs(P("mnt"));
        File("bk/a.txt", "A");
        File("bk/b.txt", "B");
        const std::string files = Tree("bk");
        const auto r = Run(c.args);
        EXPECT_EQ(SortedLines(r.output), Sorted(c.lines));
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(Tree("mnt"), c.moved ? files : "");
    }
}

}  // namespace
}  // namespace tf
