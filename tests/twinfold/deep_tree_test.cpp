// Trees whose paths pass the system's path limit are listed, compared, copied
// and deleted like any other, in full.
#include <algorithm>

#include "tests/support/conditions.h"
#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

// 25 levels of 200-character names: over 5000 bytes, past PATH_MAX (4096);
// where the host limits whole paths, as many levels as fit below its limit
// (under Wine still far past the Windows limit of 260).
const std::string kName(200, 'n');
int deepLevels = 25;

class DeepTree : public TwinfoldTest {
protected:
    void SetUp() override {
        if (!ts::ReachesPathsOfAnyLength()) GTEST_SKIP() << "this build stops at the system's path limit";
        if (const std::size_t limit = ts::HostPathLimit())
            deepLevels = std::min<int>(25, static_cast<int>((limit - P("one").size() - 16) / (kName.size() + 1)));
        ts::MakeDeepTree(P("one"), kName, deepLevels, "deep");
        ts::MakeDirs(P("two"));
    }
    // "one/n...n/" and so on, down to the given depth.
    static std::string Level(const std::string& side, int depth) {
        std::string path = side;
        for (int i = 0; i < depth; ++i) path += ts::Sep() + kName;
        return path;
    }
};

TEST_F(DeepTree, IsDeletedInFullWithEveryDirectory) {
    const auto r = Run({Rel("one/"), "two", "Del1", "All1", "/r", "/q"});
    std::vector<std::string> expected;
    for (int depth = deepLevels; depth >= 0; --depth) expected.push_back("Deleting directory " + Level("one", depth));
    EXPECT_EQ(r.output, Out(expected));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(ts::Exists(P("one")));
}

TEST_F(DeepTree, IsListedToItsBottom) {
    const auto r = Run({Rel("one/"), "two", "List1", "All1", "/r"});
    const auto heading = [](int depth) { return Level("one", depth) + ts::Sep() + "*.*"; };
    std::vector<std::string> upper;
    for (int depth = 1; depth < deepLevels; ++depth) upper = upper + Listing(heading(depth), {"level.txt"});
    // The bottom's two files come in the file system's order.
    const std::string a = Out(upper + Listing(heading(deepLevels), {"level.txt", "leaf.txt"}));
    const std::string b = Out(upper + Listing(heading(deepLevels), {"leaf.txt", "level.txt"}));
    EXPECT_TRUE(r.output == a || r.output == b) << r.output;
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(DeepTree, IsCopiedComparedAndDeletedInFull) {
    const std::string source = ts::DeepDump(P("one"));
    auto r = Run({Rel("one/"), "two", "Update2", "/r", "/q"});
    std::vector<std::string> created;
    for (int depth = 1; depth <= deepLevels; ++depth) created = created + Created(Level("two", depth));
    EXPECT_EQ(r.output, Out(created));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ts::DeepDump(P("two")), source);

    // Every pair compares equal, so every file of side 1 goes, and its directories.
    r = Run({Rel("one/"), "two", "Del1", "ExactMatches", "/r", "/q"});
    std::vector<std::string> removed;
    for (int depth = deepLevels; depth >= 0; --depth) removed.push_back("Deleting directory " + Level("one", depth));
    EXPECT_EQ(r.output, Out(removed));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(ts::Exists(P("one")));
    EXPECT_EQ(ts::DeepDump(P("two")), source);
}

}  // namespace
}  // namespace tf
