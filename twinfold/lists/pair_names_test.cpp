/*
 * Checks that the rule set by UsePairNames reaches new lists and path keys alike, and that
 * NamesOfPair ignores case when just one of the two directories folds it. The first test sets the
 * rule by hand; the second asks about real directories, and its exFAT half runs only where such a
 * file system can be mounted.
 */
#include "twinfold/lists/pair_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/conditions.h"
#include "tests/support/fixture.h"
#include "tests/support/unusual_trees.h"
#include "twinfold/lists/dir_touches.h"
#include "twinfold/lists/file_list.h"

namespace {

// The rule of the pair is the one every list and every path key of the work
// takes, so that "/j8" orders two spellings of one name as one file.
class PairNamesTest : public ::testing::Test {
protected:
    // The rule is process-wide, so a test that left IgnoreCase behind would change the ones after
    // it.
    ~PairNamesTest() override { UsePairNames(NativeNameRule()); }
};

TEST_F(PairNamesTest, ListsAndPathKeysFollowTheRuleOfThePair) {
    const struct {
        const char* a;
        const char* b;
    } spellings[] = {{"usb/m/DIR/X", "usb/m/dir/x"}, {"usb/REPORT.TXT", "usb/report.txt"},
                     {"d/\xC3\x84x.txt", "d/\xC3\xA4x.txt"}};
    // Windows pairs ignore case whatever the disk.
    const std::vector<NameRule> rules = NativeNameRule() == NameRule::IgnoreCase
                                            ? std::vector<NameRule>{NameRule::IgnoreCase}
                                            : std::vector<NameRule>{NameRule::Exact, NameRule::IgnoreCase};
    for (NameRule rule : rules) {
        UsePairNames(rule);
        EXPECT_EQ(FileList(1).Names, rule);
        for (const auto& s : spellings) {
            // Under Exact the two spellings must give different keys, so a key that folded
            // regardless of the rule fails here too.
            EXPECT_EQ(PathKey(s.a) == PathKey(s.b), rule == NameRule::IgnoreCase) << s.a;
            EXPECT_NE(PathKey(s.a), PathKey("usb/m/DIR/Y"));
        }
    }
}

TEST_F(PairNamesTest, APairFoldsWhereEitherSideFolds) {
    ts::TempDir dir;
    ts::WriteFile(dir / "local/a.txt", "x");
    EXPECT_EQ(NamesOfPair(dir / "local", dir / "missing"), ts::NamesIgnoreCase() ? NameRule::IgnoreCase : NameRule::Exact);
    if (!ts::CanMountExfatThroughFuse()) GTEST_SKIP() << "no exFAT file system can be mounted through FUSE here";
    ts::MakeDirs(dir / "usb");
    const ts::ExfatFileSystem usb(dir / "usb", dir / "usb.img", 32ull << 20);
    ts::WriteFile(dir / "usb/b/B.TXT", "y");
    EXPECT_EQ(NamesOfPair(dir / "local", dir / "usb/b"), NameRule::IgnoreCase);
    EXPECT_EQ(NamesOfPair(dir / "usb/b", dir / "local"), NameRule::IgnoreCase);
    // "usb/new" is not created before this, so the answer has to come from the file system it
    // would lie on.
    EXPECT_EQ(NamesOfPair(dir / "local", dir / "usb/new"), NameRule::IgnoreCase);
}

}  // namespace
