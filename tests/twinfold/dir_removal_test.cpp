// The directories that Del1, Del2 and DelB leave empty are removed while the
// workers read the directories the walk takes next: none is left behind
// because a worker was still reading it (Windows refuses to remove a
// directory that a search holds open).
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

}  // namespace
}  // namespace tf
