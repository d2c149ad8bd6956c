// The summary counts the ERROR and WARNING lines that were printed, with any
// number of workers and after a halt too: what the walk found ahead of a
// copy that then ended the run was never printed, so it is not counted.
#include <algorithm>

#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

long Starting(const Names& lines, const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

struct HaltCountCase {
    std::string name;
    Names unreadable;  // files and directories of side 1
    Names extra;       // switches
    Figures figures;
    int exitCode;
};

class SummaryAfterHalt : public TwinfoldTest {};

TEST_F(SummaryAfterHalt, CountsTheErrorLinesPrintedWhateverTheWorkersFoundAhead) {
    if (!ts::CanMakeUnreadableFiles()) GTEST_SKIP() << "no file can be made unreadable to the program";
    const std::vector<HaltCountCase> cases = {
        {"two unreadable files", {"s/a.txt", "s/b.txt"}, {}, {.errors = 1}, 1},
        {"an unreadable file, then an unreadable directory", {"s/a.txt", "s/sub"}, {}, {.errors = 1}, 1},
        {"the same without halting", {"s/a.txt", "s/sub"}, {"/nt"}, {.copied = 1, .bytes = 2, .errors = 2}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ts::RemoveTree(P("s"));
        ts::RemoveTree(P("d"));
        File("s/a.txt", "A");
        File("s/b.txt", "BB");
        File("s/sub/c.txt", "C");
        ts::MakeDirs(P("d"));
        ts::GiveToOrdinaryUser(dir_.Path());
        const std::string before = Tree("s");
        for (const auto& u : c.unreadable) ts::SetUnreadable(P(u), true);
        Names args = {Rel("s/"), "d", "Mirror2", "/r", "/s"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto r = ts::RunSpecial(ts::ProgramPath("TWINFOLD_EXE"), args, dir_.Path(), true);
        for (const auto& u : c.unreadable) ts::SetUnreadable(P(u), false);
        const Names lines = LinesOf(TimeBlanked(r.output));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), Summary(c.figures));
        EXPECT_EQ(Starting(lines, "ERROR: "), static_cast<long>(c.figures.errors));
        EXPECT_EQ(Starting(lines, "WARNING: "), 0);
        if (c.exitCode == 1) {
            // The bell of the error line comes before the halt's first line.
            Names halt = Halt("Copy error.");
            halt[0] = "\a" + halt[0];
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(Names(lines.end() - 3, lines.end() - 1), halt);
        }
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(Tree("s"), before);
    }
}

}  // namespace
}  // namespace tf
