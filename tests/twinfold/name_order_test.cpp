// Listings and actions come in the order of the names' bytes on POSIX, as
// NTFS gives them on Windows: the logs of two runs over the same files agree
// whatever order the files were made in and whatever file system holds them.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

class NameOrder : public TwinfoldTest {};

TEST_F(NameOrder, ListingsAndCopiesGoByTheBytesOfTheNames) {
    if (!ts::SearchGivesNameOrder()) GTEST_SKIP() << "the order here is the host file system's";
    const Names sorted = {"B10.txt", "B9.txt", "Zeta", "_under", "alpha", "beta.txt", "m", "\xC3\xA9t\xC3\xA9.txt"};
    Names made = sorted;
    std::reverse(made.begin(), made.end());
    std::rotate(made.begin(), made.begin() + 3, made.end());
    for (const Names& order : {made, sorted}) {
        ts::RemoveTree(P("one"));
        ts::RemoveTree(P("two"));
        for (const std::string& name : order) File("one/" + name, name);
        ts::MakeDirs(P("two"));
        auto r = Run({Rel("one/"), "two", "List1", "All1"});
        EXPECT_EQ(r.output, Out(Listing(Rel("one/") + "*.*", sorted)));
        r = Run({Rel("one/"), "two", "Update2"});
        Names copies;
        for (const std::string& name : sorted) copies.push_back("Copying " + Rel("one/" + name) + " to " + Rel("two/" + name));
        EXPECT_EQ(r.output, Out(copies));
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(Tree("one"), Tree("two"));
    }
}

}  // namespace
}  // namespace tf
