// A name on a side that cannot be read (a link whose target is on a disk not
// mounted, a link to itself) is not a name that is absent: its partner on
// the other side is never taken for a file without a partner, and nothing
// is copied, moved or deleted because of it. The run says so once per name
// and ends with exit code 2.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

std::string Warning(const std::string& path) { return "WARNING: Could not read file " + Rel(path); }
std::string CopyLine(const std::string& from, const std::string& to) {
    return "Copying " + Rel(from) + " to " + Rel(to);
}

struct UnreadableCase {
    Names words;
    Names lines;  // after the warnings
};

class UnreadableNames : public TwinfoldTest {
protected:
    // gone.txt leads to a disk that is not there, loop.txt to itself; the
    // other side holds the only readable copies under those names.
    void Make(const std::string& links, const std::string& files) {
        ts::MakeDirs(P(links));
        fs::create_symlink(P("unmounted/gone.txt"), P(links + "/gone.txt"));
        fs::create_symlink("loop.txt", P(links + "/loop.txt"));
        File(files + "/gone.txt", "only copy of gone", 2021);
        File(files + "/loop.txt", "only copy of loop", 2019);
        File(links + "/fresh.txt", "fresh");
    }
    // Every file that was there is there still, as it was, and each link is
    // still the link it was.
    void ExpectIntact(const std::string& links, const std::string& files) {
        EXPECT_EQ(ts::ReadFile(P(files + "/gone.txt")), "only copy of gone");
        EXPECT_EQ(ts::ReadFile(P(files + "/loop.txt")), "only copy of loop");
        EXPECT_EQ(ts::ReadFile(P(links + "/fresh.txt")), "fresh");
        EXPECT_TRUE(fs::is_symlink(P(links + "/gone.txt")));
        EXPECT_EQ(fs::read_symlink(P(links + "/loop.txt")), fs::path("loop.txt"));
    }
    void Clear() {
        fs::remove_all(P("one"));
        fs::remove_all(P("two"));
    }
};

TEST_F(UnreadableNames, ALinkThatCannotBeFollowedLeavesItsPartnerAlone) {
    if (!ts::SeesLinksThatLeadNowhere()) GTEST_SKIP() << "links that lead nowhere are not listed here";
    const std::vector<UnreadableCase> linksOnSide1 = {
        {{"Del2", "Only2"}, {}},
        {{"List2", "Only2"}, {}},
        {{"Update1"}, {}},
        {{"Update2"}, {CopyLine("one/fresh.txt", "two/fresh.txt")}},
        {{"Sync"}, {CopyLine("one/fresh.txt", "two/fresh.txt")}},
        {{"Copy2", "All2"}, {}},
        {{"Move2", "All2"}, {}},
        {{"Del2", "All2"}, {}},
        {{"Mirror2"}, {CopyLine("one/fresh.txt", "two/fresh.txt")}},
        {{"ListB", "ExactMatches"}, {}},
        {{"ListB", "Nonmatches"}, Listing(Rel("one/") + "*.*", {"fresh.txt"})},
    };
    for (const auto& c : linksOnSide1) {
        SCOPED_TRACE("links on side 1: " + c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : ""));
        Clear();
        Make("one", "two");
        Names args = {Rel("one/"), "two"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const auto r = Run(args);
        EXPECT_EQ(r.output, Out(Names{Warning("one/gone.txt"), Warning("one/loop.txt")} + c.lines));
        EXPECT_EQ(r.exitCode, 2);
        ExpectIntact("one", "two");
    }
    const std::vector<UnreadableCase> linksOnSide2 = {
        {{"Del1", "Only1"}, {}},
        {{"Update1"}, {CopyLine("two/fresh.txt", "one/fresh.txt")}},
        {{"Update2"}, {}},
        {{"Sync"}, {CopyLine("two/fresh.txt", "one/fresh.txt")}},
        {{"Mirror1"}, {CopyLine("two/fresh.txt", "one/fresh.txt")}},
        {{"Copy1", "All1"}, {}},
        {{"Move1", "All1"}, {}},
    };
    for (const auto& c : linksOnSide2) {
        SCOPED_TRACE("links on side 2: " + c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : ""));
        Clear();
        Make("two", "one");
        Names args = {Rel("one/"), "two"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const auto r = Run(args);
        EXPECT_EQ(r.output, Out(Names{Warning("two/gone.txt"), Warning("two/loop.txt")} + c.lines));
        EXPECT_EQ(r.exitCode, 2);
        ExpectIntact("two", "one");
    }
}

TEST_F(UnreadableNames, ADirectoryLinkThatLeadsNowhereIsNoMissingDirectory) {
    if (!ts::SeesLinksThatLeadNowhere()) GTEST_SKIP() << "links that lead nowhere are not listed here";
    for (const Names& words : {Names{"Del2", "Only2"}, Names{"Update1"}, Names{"Sync"}, Names{"Mirror2"}}) {
        SCOPED_TRACE(words[0]);
        Clear();
        ts::MakeDirs(P("one"));
        fs::create_symlink(P("unmounted/disk"), P("one/sub"));
        File("two/sub/kept.txt", "only copy");
        Names args = {Rel("one/"), "two"};
        args.insert(args.end(), words.begin(), words.end());
        args.push_back("/r");
        const auto r = Run(args);
        EXPECT_EQ(r.output, Out({Warning("one/sub"), "ERROR: Could not read directory " + Rel("one/sub/") + "*.*"}));
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(ts::ReadFile(P("two/sub/kept.txt")), "only copy");
        EXPECT_TRUE(fs::is_symlink(P("one/sub")));
    }
}

}  // namespace
}  // namespace tf
