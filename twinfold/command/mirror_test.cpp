/*
 * Tests the mirror on real files in a temporary directory, and the reading of its action words.
 * The first test runs Mirror in both directions and checks the printed lines as well as the files
 * left on disk.
 */
#include "twinfold/command/mirror.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/conditions.h"
#include "tests/support/lists_test_support.h"
#include "twinfold/lists/file_list.h"

namespace {

class MirrorPair : public lt::ListsTest {
protected:
    std::string One(const std::string& name = "") const { return dir / ("one/" + name); }
    std::string Two(const std::string& name = "") const { return dir / ("two/" + name); }
    ts::TempDir dir;
};

// Two names of one side that differ only in letter case and pair with one
// partner leave the three files alone, under a mirror as under every action.
TEST_F(MirrorPair, CaseSiblingsAndTheirPartnerAreLeftAlone) {
    if (ts::NamesIgnoreCase()) GTEST_SKIP() << "two names that differ only in case cannot sit side by side here";
    // The helpers below swap the two trees according to the target, so one body covers both
    // directions. The trees are removed first because the previous pass left its files there.
    for (const int target : {2, 1}) {
        SCOPED_TRACE(target);
        ts::RemoveTree(One());
        ts::RemoveTree(Two());
        const auto source = [&](const std::string& n) { return target == 2 ? One(n) : Two(n); };
        const auto other = [&](const std::string& n) { return target == 2 ? Two(n) : One(n); };
        // The three texts have 4, 5 and 3 bytes, so either source file would count as a mismatch
        // with "notes.txt" by size alone, and a wrong copy would show in its contents.
        ts::WriteFile(source("Notes.txt"), "mine");
        ts::WriteFile(source("NOTES.TXT"), "yours");
        ts::WriteFile(other("notes.txt"), "old");
        ts::WriteFile(source("plain.txt"), "P");
        ts::WriteFile(other("extra.txt"), "E");
        Disk_FileList list1(One()), list2(Two());
        // Set by hand, because the test runs only where the file system tells case apart, yet the
        // names have to pair regardless of case.
        list1.Names = list2.Names = NameRule::IgnoreCase;
        lt::CoutCapture out;
        Mirror(target, list1, list2);
        EXPECT_NE(out.Text().find("Copying " + source("plain.txt") + " to " + other("plain.txt") + "\n"),
                  std::string::npos)
            << out.Text();
        EXPECT_NE(out.Text().find("Deleting " + other("extra.txt") + "\n"), std::string::npos) << out.Text();
        // One warning names the two; no other line does.
        const std::string text = out.Text();
        // Three lines in all: the warning, which must come first, one copy and one deletion.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
        EXPECT_EQ(text.rfind("WARNING: ", 0), 0u) << text;
        EXPECT_NE(text.find(" differ only in letter case; left alone\n"), std::string::npos) << text;
        EXPECT_EQ(ts::ReadFile(other("notes.txt")), "old");
        EXPECT_EQ(ts::ReadFile(source("Notes.txt")), "mine");
        EXPECT_EQ(ts::ReadFile(source("NOTES.TXT")), "yours");
        EXPECT_FALSE(ts::Exists(other("extra.txt")));
    }
}

// Case is ignored but the whole word must match, so "Mirror12" gives 0 although it begins with
// "Mirror1".
TEST(MirrorTarget, NamesTheSideMadeEqual) {
    EXPECT_EQ(MirrorTarget("Mirror2"), 2);
    EXPECT_EQ(MirrorTarget("mirror2"), 2);
    EXPECT_EQ(MirrorTarget("MIRROR1"), 1);
    EXPECT_EQ(MirrorTarget("MirrorB"), 0);
    EXPECT_EQ(MirrorTarget("Mirror"), 0);
    EXPECT_EQ(MirrorTarget("Mirror12"), 0);
    EXPECT_EQ(MirrorTarget("Update2"), 0);
}

}  // namespace
