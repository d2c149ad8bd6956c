// A listing whose top-level side is missing lists it as empty and says so,
// so that a mistyped side ends the run with exit code 2.
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

class MissingSide : public TwinfoldTest {};

std::string Missing(const std::string& dir) { return "WARNING: " + Rel(dir) + " does not exist; taken as empty"; }

TEST_F(MissingSide, AListingTakesAMissingTopLevelSideAsEmptyWithAWarning) {
    File("Backup/b.txt", "B");
    File("Backup/sub/c.txt", "C");
    ts::MakeDirs(P("Empty"));
    const Names backup = Listing(Rel("Backup/") + "*.*", {"b.txt"});
    const struct {
        Names args;
        Names output;
        int exitCode;
    } cases[] = {
        {{Rel("Data/"), "Backup", "List2", "Only2"}, Names{Missing("Data/")} + backup, 2},
        {{Rel("Data/"), "Backup", "ListB", "AllB"}, Names{Missing("Data/")} + backup, 2},
        {{Rel("Data/"), "Backup", "List1", "All1"}, {Missing("Data/")}, 2},
        // The directory of a file set; a parent that is missing too.
        {{Rel("Data/*.txt"), "Backup", "List2", "Only2"},
         Names{Missing("Data/")} + Listing(Rel("Backup/") + "*.txt", {"b.txt"}),
         2},
        {{Rel("no/Data/"), "Backup", "list2", "Only2", "/r"},
         Names{Missing("no/Data/")} + backup + Listing(Rel("Backup/sub/") + "*.*", {"c.txt"}), 2},
        // A side that is there, though empty, is no warning.
        {{Rel("Empty/"), "Backup", "List2", "Only2"}, backup, 0},
    };
    const std::string before = Tree();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[2]);
        const auto r = Run(c.args);
        EXPECT_EQ(r.output, Out(c.output));
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(Tree(), before);
    }
}

}  // namespace
}  // namespace tf
