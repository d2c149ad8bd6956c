// The directories that Del1, Del2 and DelB leave empty are removed while the
// workers read the directories the walk takes next: none is left behind
// because a worker was still reading it (Windows refuses to remove a
// directory that a search holds open).
#include <filesystem>

#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

class DirRemoval : public TwinfoldTest {};

TEST_F(DirRemoval, EveryDirectoryLeftEmptyIsRemovedWhileOthersAreReadAhead) {
    constexpr int kDirs = 40;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ts::RemoveTree(P("d1"));
        ts::RemoveTree(P("d2"));
        std::vector<std::string> expected;
        for (int i = 0; i < kDirs; ++i) {
            const std::string gone = "d1/gone" + std::to_string(i);
            ts::MakeDirs(P(gone + "/empty"));
            File(gone + "/only.txt", "only on side 1");
            expected.push_back("Deleting directory " + Rel(gone + "/empty"));
            expected.push_back("Deleting directory " + Rel(gone));
        }
        File("d1/kept.txt", "kept");
        File("d2/kept.txt", "kept");
        const auto r = Run({Rel("d1/"), "d2", "Del1", "Only1", "/r", "/q"});
        EXPECT_EQ(SortedLines(r.output), Sorted(expected));
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(Tree("d1"), TreeOf({F("kept.txt", "kept")}));
    }
}

// A directory left empty that cannot be removed for another reason than
// what the lists leave out in it (here its parent may not be written) is
// said; the directories above it, which still hold it, stay without a word.
TEST_F(DirRemoval, AnEmptyDirectoryThatCannotBeRemovedIsSaid) {
    if (!ts::CanMakeUnreadableDirectories()) GTEST_SKIP() << "the program cannot be denied a directory here";
    namespace fs = std::filesystem;
    ts::MakeDirs(P("d1/shut/empty"));
    ts::MakeDirs(P("d2"));
    ts::GiveToOrdinaryUser(dir_.Path());
    fs::permissions(ts::FsPath(P("d1/shut")), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto r = ts::RunSpecial(ts::ProgramPath("TWINFOLD_EXE"), {Rel("d1/"), "d2", "Del1", "All1", "/r", "/q"},
                                  dir_.Path(), true);
    fs::permissions(ts::FsPath(P("d1/shut")), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(r.output, Out({"WARNING: Could not remove directory " + Rel("d1/shut/empty")}));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(Tree("d1"), TreeOf({D("shut"), D("shut/empty")}));
}

}  // namespace
}  // namespace tf
