// "/x": names that match an exclude mask are in neither list, at every level:
// never copied, deleted or walked into.
#include <filesystem>
#include <set>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

// The set drops repeats and sorts: ex1 and ex2 both hold D("sub") and D("node_modules"), and their
// union must name each once.
Names Merged(const std::vector<Names>& parts) {
    std::set<std::string> all;
    for (const Names& p : parts) all.insert(p.begin(), p.end());
    return Names(all.begin(), all.end());
}

// SetUp writes both trees, and the four lists split the same names by side and by whether the
// masks catch them. An expected tree is therefore a union of lists, and a file added to SetUp must
// also go into one of them.
class Exclude : public TwinfoldTest {
protected:
    void SetUp() override {
        for (const auto& [path, text] : std::vector<std::pair<std::string, std::string>>{
                 {"one/a.txt", "A"}, {"one/a.tmp", "T1"}, {"one/Thumbs.db", "TB"}, {"one/node_modules/m.js", "M"},
                 {"one/sub/b.txt", "B"}, {"one/sub/c.TMP", "C"}, {"one/sub/node_modules/n.js", "N"},
                 {"two/y.txt", "Y"}, {"two/x.tmp", "X2"}, {"two/sub/old.tmp", "O2"},
                 {"two/node_modules/keep.js", "K2"}})
            File(path, text);
    }
    // What each side holds: the excluded names and the others.
    const Names ex1 = {F("a.tmp", "T1"), F("Thumbs.db", "TB"), D("node_modules"), F("node_modules/m.js", "M"),
                       D("sub"), F("sub/c.TMP", "C"), D("sub/node_modules"), F("sub/node_modules/n.js", "N")};
    // The directory "sub" has no entry here: it stands in ex1 and ex2, so this list is complete
    // only when merged with one of those.
    const Names in1 = {F("a.txt", "A"), F("sub/b.txt", "B")};
    const Names ex2 = {F("x.tmp", "X2"), D("sub"), F("sub/old.tmp", "O2"), D("node_modules"),
                       F("node_modules/keep.js", "K2")};
    const Names in2 = {F("y.txt", "Y")};
};

TEST_F(Exclude, ExcludedNamesOnBothSidesAndAtDepthAreNeverCopiedDeletedOrWalked) {
    // Covers both ways to give several masks: split by ";" in one switch, and the switch repeated.
    // "*.tmp" must also catch sub/c.TMP, so case does not count.
    const Names x = {"/x*.tmp;Thumbs.db", "/xnode_modules"};
    const struct Case {
        Names args;
        Names one, two;
        // Empty unless a case sets it. In the last case two/sub and two/node_modules are already
        // there, so two/sub/node_modules is the one directory made.
        Names out = {};
    } cases[] = {
        {Names{"Update2", "/r", "/q"} + x, Merged({ex1, in1}), Merged({ex2, in2, in1})},
        {Names{"Copy1", "All1", "/r", "/q"} + x, Merged({ex1, in1}), Merged({ex2, in2, in1})},
        {Names{"Update1", "/r", "/q"} + x, Merged({ex1, in1, in2}), Merged({ex2, in2})},
        {Names{"Sync", "/r", "/q"} + x, Merged({ex1, in1, in2}), Merged({ex2, in2, in1})},
        {Names{"Del2", "All2", "/r", "/q"} + x, Merged({ex1, in1}), Merged({ex2})},
        {Names{"Del1", "All1", "/r", "/q"} + x, Merged({ex1}), Merged({ex2, in2})},
        {Names{"Move1", "All1", "/r", "/q", "/x*.tmp;Thumbs.db;node_modules"}, Merged({ex1}),
         Merged({ex2, in2, in1})},
        // Without the switch the same run takes everything.
        {Names{"Update2", "/r", "/q"}, Merged({ex1, in1}), Merged({ex2, in2, in1, ex1}),
         Created("two/sub/node_modules")},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const auto& a : c.args) what += a + " ";
        // SetUp only writes files, so without this a copy left by the case before, such as
        // two/a.txt, would spoil the next comparison.
        std::filesystem::remove_all(P("one"));
        std::filesystem::remove_all(P("two"));
        SetUp();
        const auto r = Run(Names{Rel("one/"), "two"} + c.args);
        EXPECT_EQ(r.output, Out(c.out)) << what;
        EXPECT_EQ(r.exitCode, 0) << what;
        EXPECT_EQ(Tree("one"), TreeOf(c.one)) << what;
        EXPECT_EQ(Tree("two"), TreeOf(c.two)) << what;
    }
}

// The masks differ in case from a.tmp and x.tmp, and "node_*" reaches a directory by wildcard.
// two/sub gets no heading, as its one file, old.tmp, is excluded.
TEST_F(Exclude, ExcludedNamesAreInNeitherListAndTheirDirectoriesAreNotVisited) {
    const auto heading = [](const std::string& dir) { return Rel(dir) + "*.*"; };
    const auto r = Run({Rel("one/"), "two", "ListB", "AllB", "/r", "/x*.TMP", "/xThumbs.db;node_*"});
    EXPECT_EQ(r.output, Out(Listing(heading("one/"), {"a.txt"}) + Listing(heading("two/"), {"y.txt"}) +
                            Listing(heading("one/sub/"), {"b.txt"})));
    EXPECT_EQ(r.exitCode, 0);
    // A mask that matches nothing leaves the lists whole; "/x" alone takes no mask.
    const auto all = Run({Rel("one/"), "two", "List1", "All1", "/x*.none;"});
    // The empty mask after the ";" excludes nothing either. Without "/r" only the top directory is
    // listed.
    EXPECT_EQ(all.output, Out(Listing(heading("one/"), InSearchOrder(P("one"), {"a.txt", "a.tmp", "Thumbs.db"}))));
    EXPECT_EQ(Run({Rel("one/"), "two", "List1", "All1", "/x"}).output,
              Out(Halt("Switch /x not understood: exclusions take one or more masks.")));
}

}  // namespace
}  // namespace tf
