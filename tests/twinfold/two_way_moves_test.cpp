// "/moves" in the two-way sync: a file that one side has under a new name,
// and the other under the old name the record knows unchanged, is renamed
// there instead of copied and deleted; anything else is copied and deleted
// as before. No content is lost either way: what is deleted goes to the
// versions folder.
#include <algorithm>
#include <set>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

class TwoWayMoves : public TwinfoldTest {
protected:
    // "path=contents" on one side (a path below the scratch directory).
    void Add(const Names& files) {
        for (const std::string& f : files) File(f.substr(0, f.find('=')), f.substr(f.find('=') + 1));
    }
    // The contents of every file of both sides and of the versions folder
    // (the record left out).
    std::multiset<std::string> Contents() {
        std::multiset<std::string> all;
        for (const char* side : {"one", "two", "kept"}) {
            const std::string tree = Tree(side);
            std::size_t start = 0;
            for (std::size_t end; (end = tree.find('\n', start)) != std::string::npos; start = end + 1) {
                const std::string line = tree.substr(start, end - start);
                if (line.rfind("f ", 0) == 0 && line.find(".twinfold-twoway") == std::string::npos)
                    all.insert(line.substr(line.rfind(' ') + 1));
            }
        }
        return all;
    }
};

std::string Moving(const std::string& from, const std::string& to) {
    return "Moving " + Rel(from) + " to " + Rel(to);
}
std::string Copying(const std::string& from, const std::string& to) {
    return "Copying " + Rel(from) + " to " + Rel(to);
}
std::string Deleting(const std::string& file) { return "Deleting " + Rel(file); }

TEST_F(TwoWayMoves, AFileThatMovedOnOneSideIsRenamedOnTheOther) {
    const struct {
        const char* what;
        Names both;                // on both sides before the first run
        Names gone, added;         // after it: removed, and made ("path=contents")
        Names args;
        Names lines;
    } cases[] = {
        {"a folder renamed on side 1", {"old/a.txt=alpha", "old/b.txt=bravo!", "k.txt=keep"},
         {"one/old"}, {"one/new/a.txt=alpha", "one/new/b.txt=bravo!"}, {"/moves"},
         {"Creating directory " + Rel("two/new"), Moving("two/old/a.txt", "two/new/a.txt"),
          Moving("two/old/b.txt", "two/new/b.txt"), "Deleting directory " + Rel("two/old")}},
        {"a file renamed on side 2", {"x.txt=one", "k.txt=keep"}, {"two/x.txt"}, {"two/y.txt=one"}, {"/moves"},
         {Moving("one/x.txt", "one/y.txt")}},
        {"a move on each side", {"x.txt=one", "d/z.txt=three!", "k.txt=keep"}, {"one/x.txt", "two/d/z.txt"},
         {"one/y.txt=one", "two/d/w.txt=three!"}, {"/moves"},
         {Moving("two/x.txt", "two/y.txt"), Moving("one/d/z.txt", "one/d/w.txt")}},
        {"without /moves", {"x.txt=one", "k.txt=keep"}, {"one/x.txt"}, {"one/y.txt=one"}, {},
         {Deleting("two/x.txt"), Copying("one/y.txt", "two/y.txt")}},
        {"the same size and date, other bytes", {"x.txt=one", "k.txt=keep"}, {"one/x.txt"}, {"one/y.txt=two"},
         {"/moves"}, {Deleting("two/x.txt"), Copying("one/y.txt", "two/y.txt")}},
        {"two files of one size and date", {"a.txt=one", "b.txt=two", "k.txt=keep"}, {"one/a.txt", "one/b.txt"},
         {"one/c.txt=one", "one/d.txt=two"}, {"/moves"},
         {Deleting("two/a.txt"), Deleting("two/b.txt"), Copying("one/c.txt", "two/c.txt"),
          Copying("one/d.txt", "two/d.txt")}},
        {"the new name on both sides", {"x.txt=one", "k.txt=keep"}, {"one/x.txt"},
         {"one/y.txt=one", "two/y.txt=one"}, {"/moves"}, {Deleting("two/x.txt")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ts::RemoveTree(P("one"));
        ts::RemoveTree(P("two"));
        ts::RemoveTree(P("kept"));
        for (const std::string& f : c.both) Add({"one/" + f, "two/" + f});
        ASSERT_EQ(Run({Rel("one/"), "two", "TwoWay", "/r"}).exitCode, 0);
        for (const std::string& f : c.gone) ts::RemoveTree(P(f));
        Add(c.added);
        const std::multiset<std::string> before = Contents();
        Names args = {Rel("one/"), "two", "TwoWay", "/r", "/v:" + Rel("kept")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = Run(args);
        Names lines, kept;
        for (const std::string& line : LinesOf(r.output)) (line.rfind("Keeping ", 0) == 0 ? kept : lines).push_back(line);
        EXPECT_EQ(Sorted(lines), Sorted(c.lines));
        EXPECT_EQ(kept.size(), static_cast<std::size_t>(std::count_if(c.lines.begin(), c.lines.end(), [](const std::string& l) {
                                   return l.rfind("Deleting ", 0) == 0 && l.rfind("Deleting directory", 0) != 0;
                               })));
        EXPECT_EQ(r.exitCode, 0);
        // Both sides alike, each content there still, and the record as the
        // trees are: the next run has nothing to do.
        EXPECT_EQ(Tree("one"), Tree("two"));
        const std::multiset<std::string> after = Contents();
        for (const std::string& content : before) EXPECT_TRUE(after.count(content)) << content;
        EXPECT_EQ(Run({Rel("one/"), "two", "TwoWay", "/r", "/moves"}).output, "");
    }
}

}  // namespace
}  // namespace tf
