// Update never replaces a file that was written later: a pair of one date
// within the tolerance and other sizes is copied only when the source's
// exact time is not earlier than the target's; otherwise both are left, with
// the warning that Sync gives such a pair. Where a side keeps times only to
// 2 seconds (exFAT), which came first cannot be told, and the pair is copied.
#include <string>
#include <vector>

#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

constexpr std::int64_t kInstant = 1700000000;  // 2023-11-14 22:13:20 UTC

std::string LeftAlone(const std::string& first, const std::string& second) {
    return "WARNING: " + Rel(first) + " and " + Rel(second) + " differ in size but not in date; left alone";
}

struct UpdateCase {
    const char* what;
    std::string action;
    long side1Ms, side2Ms;  // after kInstant
    std::string side1, side2;  // contents
    Names lines;
    int exitCode;
    std::string kept;  // the contents both sides hold afterwards, or empty: each its own
};

class UpdateNewer : public TwinfoldTest {
protected:
    void Sides(const std::string& dir, long ms1, long ms2, const std::string& c1, const std::string& c2) {
        File(dir + "/one/sub/a.txt", c1);
        File(dir + "/two/sub/a.txt", c2);
        ts::SetUnixTime(P(dir + "/one/sub/a.txt"), kInstant + ms1 / 1000, (ms1 % 1000) * 1000000);
        ts::SetUnixTime(P(dir + "/two/sub/a.txt"), kInstant + ms2 / 1000, (ms2 % 1000) * 1000000);
    }
};

TEST_F(UpdateNewer, APairOfOneDateAndOtherSizesIsCopiedOnlyOntoAnOlderTarget) {
    const std::string a1 = "c/one/sub/a.txt", a2 = "c/two/sub/a.txt";
    const std::string to2 = "Copying " + Rel(a1) + " to " + Rel(a2), to1 = "Copying " + Rel(a2) + " to " + Rel(a1);
    const std::vector<UpdateCase> cases = {
        {"side 2 edited 1.17 s after side 1, larger", "Update2", 0, 1170, "old", "edited", {LeftAlone(a1, a2)}, 2, ""},
        {"side 2 edited 0.2 s after side 1, smaller", "Update2", 300, 500, "longer", "short", {LeftAlone(a1, a2)}, 2, ""},
        {"side 1 written 1.17 s after side 2", "Update2", 1170, 0, "newest", "old", {to2}, 0, "newest"},
        {"both written at the same instant", "Update2", 500, 500, "one", "other", {to2}, 0, "one"},
        {"side 1 edited 1.17 s after side 2, under Update1", "Update1", 1170, 0, "edited", "old", {LeftAlone(a1, a2)}, 2,
         ""},
        {"side 2 written 1.17 s after side 1, under Update1", "Update1", 0, 1170, "old", "newest", {to1}, 0, "newest"},
        {"dates 3 s apart: the newer is copied as before", "Update2", 3000, 0, "newer", "old", {to2}, 0, "newer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ts::RemoveTree(P("c"));
        Sides("c", c.side1Ms, c.side2Ms, c.side1, c.side2);
        const auto r = Run({Rel("c/one/"), Rel("c/two"), c.action, "/r"});
        EXPECT_EQ(r.output, Out(c.lines));
        EXPECT_EQ(r.exitCode, c.exitCode);
        // The later file's contents are never lost.
        EXPECT_EQ(ts::ReadFile(P(a1)), c.kept.empty() ? c.side1 : c.kept);
        EXPECT_EQ(ts::ReadFile(P(a2)), c.kept.empty() ? c.side2 : c.kept);
        // A dry run foretells the same.
        ts::RemoveTree(P("c"));
        Sides("c", c.side1Ms, c.side2Ms, c.side1, c.side2);
        const std::string before = Tree("c");
        const auto dry = Run({Rel("c/one/"), Rel("c/two"), c.action, "/r", "/n"});
        EXPECT_EQ(dry.output, r.output);
        EXPECT_EQ(dry.exitCode, r.exitCode);
        EXPECT_EQ(Tree("c"), before);
        // Sync gives the same line for the pair that is left.
        if (c.exitCode == 2) {
            const auto sync = Run({Rel("c/one/"), Rel("c/two"), "Sync", "/r"});
            EXPECT_EQ(sync.output, r.output);
        }
    }
}

TEST_F(UpdateNewer, OntoExfatWhichKeepsCoarseTimesThePairIsCopiedAsBefore) {
    if (!ts::TellsExfatThroughFuse()) GTEST_SKIP() << "no exFAT through FUSE that the program can tell here";
    ts::MakeDirs(P("usb"));
    const ts::ExfatFileSystem usb(P("usb"), P("usb.img"), 32ull << 20);
    File("one/a.txt", "source");
    File("usb/backup/a.txt", "on the stick");
    ts::SetUnixTime(P("one/a.txt"), kInstant, 400000000);
    ts::SetUnixTime(P("usb/backup/a.txt"), kInstant + 1);
    const auto r = Run({Rel("one/"), Rel("usb/backup"), "Update2"});
    EXPECT_EQ(r.output, Out({"Copying " + Rel("one/a.txt") + " to " + Rel("usb/backup/a.txt")}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ts::ReadFile(P("usb/backup/a.txt")), "source");
    EXPECT_EQ(ts::ReadFile(P("one/a.txt")), "source");
}

}  // namespace
}  // namespace tf
