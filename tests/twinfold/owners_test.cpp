// Owners on POSIX: a copy made by a process that may set owners (root) takes
// the source's owner and group, as "cp -a" does; any other copier's copy is
// its own.
#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

class Owners : public TwinfoldTest {};

TEST_F(Owners, ACopyByRootTakesTheSourcesOwnerAndGroup) {
    if (!ts::CanSetOwners()) GTEST_SKIP() << "needs root on POSIX, where files have owners";
    const std::string nobody = std::to_string(ts::kOrdinaryUser) + ":" + std::to_string(ts::kOrdinaryUser);
    File("one/new.txt", "N");
    File("one/newer.txt", "new", 2021);
    File("one/sub/deep.txt", "D");
    File("one/mine.txt", "M");
    File("two/newer.txt", "old");
    ts::GiveToOrdinaryUser(P("one/new.txt"));
    ts::GiveToOrdinaryUser(P("one/newer.txt"));
    ts::GiveToOrdinaryUser(P("one/sub"));
    const std::string root = ts::OwnerOf(P("one/mine.txt"));
    ASSERT_EQ(ts::OwnerOf(P("two/newer.txt")), root);
    const auto r = Run({Rel("one/"), "two", "Update2", "/r", "/q"});
    EXPECT_EQ(r.output, Out(Created("two/sub")));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree("two"), Tree("one"));
    const struct {
        std::string path, owner;
    } cases[] = {
        {"two/new.txt", nobody},     // created
        {"two/newer.txt", nobody},   // replaced a file of root's
        {"two/sub/deep.txt", nobody},
        {"two/mine.txt", root},
    };
    for (const auto& c : cases) EXPECT_EQ(ts::OwnerOf(P(c.path)), c.owner) << c.path;
}

TEST_F(Owners, ACopyByAnOrdinaryUserIsItsOwn) {
    if (!ts::CanSetOwners()) GTEST_SKIP() << "needs root on POSIX to run as an ordinary user";
    const std::string nobody = std::to_string(ts::kOrdinaryUser) + ":" + std::to_string(ts::kOrdinaryUser);
    ts::MakeDirs(P("one"));
    ts::MakeDirs(P("two"));
    ts::GiveToOrdinaryUser(dir_.Path());
    File("one/roots.txt", "R");  // made after: root's, readable to all
    const std::string root = ts::OwnerOf(P("one/roots.txt"));
    ASSERT_NE(root, nobody);
    const auto r = ts::RunSpecial(ts::ProgramPath("TWINFOLD_EXE"), {Rel("one/"), "two", "Update2"}, dir_.Path(), true);
    EXPECT_EQ(r.output, Out({"Copying " + Rel("one/roots.txt") + " to " + Rel("two/roots.txt")}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ts::ReadFile(P("two/roots.txt")), "R");
    EXPECT_EQ(ts::OwnerOf(P("two/roots.txt")), nobody);
    EXPECT_EQ(ts::OwnerOf(P("one/roots.txt")), root);
}

}  // namespace
}  // namespace tf
