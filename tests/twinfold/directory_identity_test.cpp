// Under "/r" a directory link is never walked or written through, on either
// side, and a subdirectory pair that is one directory seen from both sides is
// left alone: in both cases with a warning when the other side's scan found it.
#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Args = std::vector<std::string>;

// Both paths are fixed, so each fixture has to name its subdirectory pair one/sub and two/sub for
// a warning built here to match.
std::string Skipping(const std::string& why) {
    return "WARNING: Skipping " + Rel("one/sub") + " and " + Rel("two/sub") + ": " + why;
}
std::string LinkWarning(const std::string& link) { return Skipping(Rel(link) + " is a directory link"); }

// The action words go between the side names and "/r", and there must be at least one, because
// action[0] labels a failure. In the tables here exit code 2 goes with a warning and 0 with no
// output.
struct LinkCase {
    Args action;
    std::vector<std::string> output;
    int exitCode;
};

class DirectoryLinks : public TwinfoldTest {
protected:
    void SetUp() override {
        if (!ts::HasDirectoryLinks()) GTEST_SKIP() << "no directory links can be made here";
    }
    void TearDown() override {
        for (const std::string& link : links_) ts::RemoveDirectoryLink(link);
    }
    // The target comes first. TearDown removes just the links recorded here, so a link made any
    // other way would stay behind.
    void Link(const std::string& target, const std::string& link) {
        ts::MakeDirectoryLink(P(target), P(link));
        links_.push_back(P(link));
    }
    std::vector<std::string> links_;
    // Each case builds its own tree, base0, base1 and so on, so a case that damages its files
    // cannot affect the next. The make functions are public because a TEST_F body belongs to a
    // derived class, which may not form &DirectoryLinks::name for a protected member.
    void RunCases(const std::string& base, const std::vector<LinkCase>& cases,
                  void (DirectoryLinks::*make)(const std::string&)) {
        int n = 0;
        for (const LinkCase& c : cases) {
            const std::string dir = base + std::to_string(n++);
            (this->*make)(dir);
            const std::string before = Tree(dir);
            Args args = {Rel("one/"), "two"};
            args.insert(args.end(), c.action.begin(), c.action.end());
            args.push_back("/r");
            const auto r = Run(args, {}, dir);
            EXPECT_EQ(r.output, Out(c.output)) << c.action[0];
            EXPECT_EQ(r.exitCode, c.exitCode) << c.action[0];
            // Nothing was meant to change: the only files are behind the links.
            EXPECT_EQ(Tree(dir), before) << c.action[0];
        }
    }

public:
    // two/sub leads to one/sub, the only copy of its file.
    void LinkOnSideTwo(const std::string& dir) {
        File(dir + "/one/sub/o.txt", "only copy");
        ts::MakeDirs(P(dir + "/two"));
        Link(dir + "/one/sub", dir + "/two/sub");
    }
    // one/sub leads outside both trees; two/sub is a real directory.
    void LinkOnSideOne(const std::string& dir) {
        File(dir + "/elsewhere/e.txt", "outside", 2022);
        File(dir + "/two/sub/t.txt", "two's");
        ts::MakeDirs(P(dir + "/one"));
        Link(dir + "/elsewhere", dir + "/one/sub");
    }
};

TEST_F(DirectoryLinks, ALinkOnSideTwoIsNeitherWalkedNorWrittenThrough) {
    const std::string warning = LinkWarning("two/sub");
    // If the link were followed, o.txt would be paired with itself: ExactMatches would find it
    // equal and Del1 would delete the only copy.
    RunCases("two", {
        {{"Del1", "ExactMatches"}, {warning}, 2},
        {{"Update2"}, {warning}, 2},
        {{"Sync"}, {warning}, 2},
        {{"Move1", "All1"}, {warning}, 2},
        // Side 2's own scan leaves its link out, as it leaves out a system entry.
        {{"Del2", "Matches"}, {}, 0},
        {{"Del2", "Only2"}, {}, 0},
        {{"Update1"}, {}, 0},
    }, &DirectoryLinks::LinkOnSideTwo);
}

TEST_F(DirectoryLinks, ALinkOnSideOneIsNeitherWalkedNorWrittenThrough) {
    const std::string warning = LinkWarning("one/sub");
    // Side 2's scan finds the real two/sub and then meets the link on side 1, hence the warning
    // for Del2, Update1 and Sync. Update2 and Del1 work from side 1, whose scan leaves its own
    // link out, so they end with 0 and no output.
    RunCases("one", {
        {{"Del2", "Only2"}, {warning}, 2},
        {{"Update1"}, {warning}, 2},
        {{"Sync"}, {warning}, 2},
        {{"Update2"}, {}, 0},
        {{"Del1", "All1"}, {}, 0},
    }, &DirectoryLinks::LinkOnSideOne);
}

TEST_F(DirectoryLinks, ALinkLoopEndsAtOnce) {
    File("one/a.txt", "A");
    // Both links lead back to one, so a walk through them would meet a.txt again as
    // one/loop/a.txt, one/loop/again/a.txt and so on, with twice as many paths at each level.
    Link("one", "one/loop");
    Link("one", "one/again");
    ts::MakeDirs(P("two"));
    const auto r = Run({Rel("one/"), "two", "Update2", "/r"});
    EXPECT_EQ(r.output, Out({"Copying " + Rel("one/a.txt") + " to " + Rel("two/a.txt")}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("two"), TreeOf({F("a.txt", "A")}));
}

class SameDirectory : public TwinfoldTest {};

TEST_F(SameDirectory, ABindMountOfOneSideInTheOtherIsLeftAlone) {
    if (!ts::CanBindMount()) GTEST_SKIP() << "bind mounts cannot be made here";
    const std::vector<LinkCase> cases = {
        {{"Del2", "Matches"}, {Skipping("the same directory")}, 2},
        {{"Del1", "ExactMatches"}, {Skipping("the same directory")}, 2},
        {{"Sync"}, {Skipping("the same directory")}, 2},
        {{"Del2", "Only2"}, {Skipping("the same directory")}, 2},
    };
    int n = 0;
    for (const LinkCase& c : cases) {
        const std::string dir = "b" + std::to_string(n++);
        File(dir + "/one/sub/o.txt", "only copy");
        ts::MakeDirs(P(dir + "/two/sub"));
        const std::string before = Tree(dir);
        Args args = {Rel("one/"), "two"};
        args.insert(args.end(), c.action.begin(), c.action.end());
        args.push_back("/r");
        // The pair makes one/sub and two/sub one directory for this run, so o.txt would be its own
        // match. Unlike a link, the directory is found by either side's scan, so each case here
        // expects the warning, Del2 included.
        const auto r = ts::RunSpecial(ts::ProgramPath("TWINFOLD_EXE"), args, P(dir), false,
                                      {{P(dir + "/one/sub"), P(dir + "/two/sub")}});
        EXPECT_EQ(r.output, Out(c.output)) << c.action[0];
        EXPECT_EQ(r.exitCode, c.exitCode) << c.action[0];
        EXPECT_EQ(Tree(dir), before) << c.action[0];
    }
}

}  // namespace
}  // namespace tf
