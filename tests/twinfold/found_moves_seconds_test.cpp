// A share that keeps whole seconds shows the target's copy of a file with
// its time cut to the second: "/moves" still finds the file that moved, and
// only within that second.
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

class FoundMovesBySecond : public TwinfoldTest {};

TEST_F(FoundMovesBySecond, ATimeCutToItsSecondStillFindsTheMove) {
    const std::int64_t noon = ts::UnixTimeOfLocal(2020, 1, 1, 12, 0, 0);
    const struct {
        const char* what;
        std::int64_t targetSeconds;
        long targetNanoseconds;
        std::vector<std::string> lines;
    } cases[] = {
        {"the same second, cut", noon, 0, {"Moving " + Rel("bk/a.txt") + " to " + Rel("bk/b.txt")}},
        {"another second", noon + 3, 0,
         {"Copying " + Rel("src/b.txt") + " to " + Rel("bk/b.txt"), "Deleting " + Rel("bk/a.txt")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ts::RemoveTree(P("src"));
        ts::RemoveTree(P("bk"));
        ts::WriteFile(P("src/b.txt"), "moved");
        ts::SetUnixTime(P("src/b.txt"), noon, 700000000);
        ts::WriteFile(P("bk/a.txt"), "moved");
        ts::SetUnixTime(P("bk/a.txt"), c.targetSeconds, c.targetNanoseconds);
        const std::string source = Tree("src");
        const auto r = Run({Rel("src/"), "bk", "Mirror2", "/moves"});
        EXPECT_EQ(SortedLines(r.output), Sorted(c.lines));
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(Tree("src"), source);
        EXPECT_EQ(ts::ReadFile(P("bk/b.txt")), "moved");
        EXPECT_FALSE(ts::Exists(P("bk/a.txt")));
    }
}

}  // namespace
}  // namespace tf
