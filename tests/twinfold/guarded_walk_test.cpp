// A guarded run (a mirror, the two-way sync) reads each directory once: its
// walk takes the lists that the guard's survey read. What the walk changes
// on its way must show all the same: the run acts as one without the survey
// ("/force") on the same tree, line for line and file for file.
#include <functional>
#include <regex>

#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

// "path=contents@day" (January 2020), "path->link text", or "path/" for an
// empty directory.
class GuardedWalk : public TwinfoldTest {
protected:
    void Make(const std::string& root, const Names& entries) {
        for (const std::string& e : entries) {
            const std::size_t arrow = e.find("->");
            if (arrow != std::string::npos) {
                const std::string link = root + "/" + e.substr(0, arrow);
                ts::MakeDirs(P(link.substr(0, link.rfind('/'))));
                ts::MakeFileLink(e.substr(arrow + 2), P(link));
                continue;
            }
            if (e.back() == '/') {
                ts::MakeDirs(P(root + "/" + e));
                continue;
            }
            const std::size_t eq = e.find('='), at = e.find('@');
            File(root + "/" + e.substr(0, eq), e.substr(eq + 1, at - eq - 1), 2020, 1, std::stoi(e.substr(at + 1)));
        }
    }
};

// A run's date and time, where versions and conflicts are named by it.
std::string Stampless(const std::string& text) {
    static const std::regex stamp("[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}");
    return std::regex_replace(text, stamp, "<stamp>");
}

// The tree without the two-way record's line (it names its run), and the
// record's entries, which must agree.
std::string RecordEntries(const std::string& path) {
    if (!ts::Exists(path)) return {};
    const std::string text = ts::ReadFile(path);
    std::size_t at = 0;
    for (int line = 0; line < 3 && at != std::string::npos; ++line) at = text.find('\n', at + 1);
    return at == std::string::npos ? text : text.substr(at);
}

std::string WithoutRecordLines(const std::string& tree) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t end; (end = tree.find('\n', start)) != std::string::npos; start = end + 1)
        if (tree.substr(start, end - start).find(".twinfold-twoway") == std::string::npos)
            out += tree.substr(start, end - start + 1);
    return out;
}

TEST_F(GuardedWalk, TheRunActsAsOneWithoutTheSurvey) {
    const struct {
        const char* what;
        Names tree;
        Names first;  // a run before, on the same tree ({} for none)
        Names changes;  // made after that run
        Names args;
        std::string kept;  // a side that every run leaves as it was
        std::function<bool()> applies;
    } cases[] = {
        {"changes at every level",
         {"src/a.txt=A2@2", "src/s/b.txt=B@1", "src/s/t/c.txt=C2@3", "src/keep.txt=K@1", "bk/a.txt=A@1",
          "bk/s/t/c.txt=C@1", "bk/s/t/gone.txt=G@1", "bk/old/x.txt=X@1", "bk/keep.txt=K@1"},
         {}, {}, {"src/", "bk", "Mirror2", "/r"}, "src", nullptr},
        {"directories the walk makes and removes",
         {"src/keep.txt=K@1", "src/new/deep/n.txt=N@1", "src/new/m.txt=M@1", "bk/keep.txt=K@1", "bk/old/deep/o.txt=O@1"},
         {}, {}, {"src/", "bk", "Mirror2", "/r"}, "src", nullptr},
        {"into side 1",
         {"bk/keep.txt=K@1", "bk/s/n.txt=N@2", "src/keep.txt=K@1", "src/s/n.txt=N@1", "src/s/gone.txt=G@1"},
         {}, {}, {"src/", "bk", "Mirror1", "/r"}, "bk", nullptr},
        // The survey found the link leading nowhere; the walk has made its
        // file by the time it comes to it.
        {"a link that leads somewhere once the walk copied its file",
         {"src/a/y.txt=Y@1", "src/b/x.txt=Y@1", "src/keep.txt=K@1", "bk/keep.txt=K@1", "bk/b/x.txt->../a/y.txt"},
         {}, {}, {"src/", "bk", "Mirror2", "/r"}, "src", [] { return ts::HasFileLinks(); }},
        {"a versions folder made inside the target",
         {"src/a.txt=A2@2", "src/s/b.txt=B2@2", "src/keep.txt=K@1", "bk/a.txt=A@1", "bk/s/b.txt=B@1",
          "bk/s/c.txt=C@1", "bk/keep.txt=K@1"},
         {}, {}, {"src/", "bk", "Mirror2", "/r", "/v:" + Rel("bk/old")}, "src", nullptr},
        // The first pair writes where the second reads.
        {"two pairs, the first writing into the second's source",
         {"src/a.txt=A2@2", "src/s/n.txt=N@1", "src/keep.txt=K@1", "bk/a.txt=A@1", "bk/keep.txt=K@1",
          "bk/s/gone.txt=G@1", "bk2/keep.txt=K@1", "bk2/a.txt=A@1", "bk2/s/gone.txt=G@1",
          "pairs.txt=" + Rel("src/") + "\tbk\r\n" + Rel("bk/") + "\tbk2\r\n@1"},
         {}, {}, {"@pairs.txt", "Mirror2", "/r"}, "src", nullptr},
        {"the two-way sync against its record",
         {"one/a.txt=A@1", "one/s/b.txt=B@1", "one/s/c.txt=C@1", "one/t/d.txt=D@1", "two/a.txt=A@1",
          "two/s/b.txt=B@1", "two/s/c.txt=C@1", "two/t/d.txt=D@1"},
         {"one/", "two", "TwoWay", "/r"},
         {"one/a.txt=A2@3", "two/s/b.txt=B2@4", "one/s/c.txt=C3@5", "two/s/c.txt=C4@6", "one/t/e.txt=E@2",
          "two/u/f.txt=F@2"},
         {"one/", "two", "TwoWay", "/r"}, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.applies && !c.applies()) continue;
        ts::RunResult runs[2];
        std::string trees[2], records[2];
        const char* roots[] = {"guarded", "forced"};
        for (int k = 0; k < 2; ++k) {
            const std::string root = roots[k];
            ts::RemoveTree(P(root));
            Make(root, c.tree);
            if (!c.first.empty()) {
                ASSERT_EQ(Run(c.first, {}, root).exitCode, 0);
            }
            Make(root, c.changes);
            const std::string keptBefore = c.kept.empty() ? "" : Tree(root + "/" + c.kept);
            Names args = c.args;
            if (k == 1) args.push_back("/force");
            runs[k] = Run(args, {}, root);
            trees[k] = Stampless(WithoutRecordLines(Tree(root)));
            records[k] = RecordEntries(P(root + "/one/.twinfold-twoway")) + RecordEntries(P(root + "/two/.twinfold-twoway"));
            if (!c.kept.empty()) {
                EXPECT_EQ(Tree(root + "/" + c.kept), keptBefore);
            }
        }
        EXPECT_NE(runs[0].output, "");
        EXPECT_EQ(Stampless(runs[0].output), Stampless(runs[1].output));
        EXPECT_EQ(runs[0].exitCode, runs[1].exitCode);
        EXPECT_EQ(trees[0], trees[1]);
        EXPECT_EQ(Stampless(records[0]), Stampless(records[1]));
        EXPECT_EQ(runs[0].output.find("WARNING: Could not read"), std::string::npos);
    }
}

}  // namespace
}  // namespace tf
