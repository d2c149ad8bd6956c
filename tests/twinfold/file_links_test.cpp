// A target that is a link to a file is replaced as the link: the run's own
// earlier copy of the file it leads to does not make it "changed", the file
// behind it is never written, and the dry run foretells the same lines.
#include <filesystem>

#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Where side 2's link leads, and which side-1 file answers to it.
struct LinkCase {
    const char* what;
    const char* link;    // side 2's link, relative to side 2
    const char* leadsTo; // its text
};
const LinkCase kLinks[] = {
    {"to a file of its directory that the run replaced before it", "l", "a"},
    {"to a file of another directory that the run replaced before it", "sub/l", "../a"},
    {"to a file that the run leaves alone", "l", "keep"},
};

// The action words and the line word of each file they carry over.
struct ActionCase {
    Names words;
    const char* lineWord;
};
const ActionCase kActions[] = {
    {{"Mirror2", "/r"}, "Copying "},
    {{"Update2", "/r"}, "Copying "},
    {{"Move1", "Newer1", "/r"}, "Moving "},
};

class FileLinks : public TwinfoldTest {
protected:
    void SetUp() override {
        if (!ts::HasFileLinks()) GTEST_SKIP() << "no links to files are seen here";
    }
    // Side 1 newer in everything it holds; side 2 the same names, older, and
    // the link of c.
    void Build(const std::string& root, const LinkCase& c) {
        File(root + "/s/a", "the source's a", 2021);
        File(root + "/s/keep", "keep", 2020);
        File(root + "/s/" + c.link, "the source's l", 2022);
        ts::MakeDirs(P(root + "/s/sub"));
        File(root + "/d/a", "old a", 2020);
        File(root + "/d/keep", "keep", 2020);
        ts::MakeDirs(P(root + "/d/sub"));
        fs::create_symlink(c.leadsTo, ts::FsPath(P(root + "/d/" + c.link)));
    }
    Names Args(const ActionCase& a) const {
        Names args = {Rel("s/"), "d"};
        args.insert(args.end(), a.words.begin(), a.words.end());
        return args;
    }
    bool IsLink(const std::string& path) const { return fs::is_symlink(ts::FsPath(P(path))); }
};

TEST_F(FileLinks, ATargetLinkIsReplacedAsTheLinkAndTheFileItLeadsToIsLeftAsTheRunMadeIt) {
    for (const LinkCase& c : kLinks)
        for (const ActionCase& a : kActions) {
            SCOPED_TRACE(std::string(c.what) + ", " + a.words[0]);
            ts::RemoveTree(P("run"));
            Build("run", c);
            const std::string l = c.link;
            const auto r = Run(Args(a), {}, "run");
            Names lines;
            const std::string to = " to ";
            lines.push_back(a.lineWord + Rel("s/a") + to + Rel("d/a"));
            lines.push_back(a.lineWord + Rel("s/" + l) + to + Rel("d/" + l));
            EXPECT_EQ(r.output, Out(lines));
            EXPECT_EQ(r.exitCode, 0);
            EXPECT_FALSE(IsLink("run/d/" + l));
            EXPECT_EQ(ts::ReadFile(P("run/d/" + l)), "the source's l");
            // Nothing was written through the link: every file holds what the
            // run put there, or what it held.
            EXPECT_EQ(ts::ReadFile(P("run/d/a")), "the source's a");
            EXPECT_EQ(ts::ReadFile(P("run/d/keep")), "keep");
            EXPECT_EQ(ts::Exists(P("run/s/" + l)), a.lineWord != std::string("Moving "));
        }
}

// The dry run prints what the real run prints, with its exit code, and
// leaves both trees as they were.
TEST_F(FileLinks, TheDryRunPrintsTheLinesOfTheRealRun) {
    for (const LinkCase& c : kLinks)
        for (const ActionCase& a : kActions) {
            SCOPED_TRACE(std::string(c.what) + ", " + a.words[0]);
            ts::RemoveTree(P("run"));
            Build("run", c);
            const std::string before = Tree("run");
            Names dry = Args(a);
            dry.push_back("/n");
            const auto foretold = Run(dry, {}, "run");
            EXPECT_EQ(Tree("run"), before);
            EXPECT_TRUE(IsLink("run/d/" + std::string(c.link)));
            const auto real = Run(Args(a), {}, "run");
            EXPECT_EQ(foretold.output, real.output);
            EXPECT_EQ(foretold.exitCode, real.exitCode);
        }
}

class LinkDeletion : public TwinfoldTest {};

// A link on side 2 that side 1 lacks goes as a link: the file it leads to
// stays. Under Wine the deletion takes the file instead and leaves the link
// (Wine's, as its own "del" shows), so the directory stays too.
TEST_F(LinkDeletion, AMirrorDeletesALinkSide1LacksAndKeepsTheFileItLeadsTo) {
    File("s/a", "a", 2020);
    File("d/a", "a", 2020);
    ts::MakeDirs(P("d/sub"));
    ts::MakeFileLink("../a", P("d/sub/l"));
    const auto r = Run({Rel("s/"), "d", "Mirror2", "/r"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ts::ReadFile(P("s/a")), "a");
    if (ts::DeletingALinkDeletesItsFile()) {
        EXPECT_EQ(r.output, Out({"Deleting " + Rel("d/sub/l")}));
        ts::RemoveDirectoryLink(P("d/sub/l"));
        return;
    }
    EXPECT_EQ(r.output, Out({"Deleting " + Rel("d/sub/l"), "Deleting directory " + Rel("d/sub")}));
    EXPECT_EQ(ts::ReadFile(P("d/a")), "a");
    EXPECT_EQ(Tree("d"), Tree("s"));
}

}  // namespace
}  // namespace tf
