// "/s": one line at the end of standard output with what the run did, also
// after a halt once the command line was read.
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

class SummarySwitch : public TwinfoldTest {
protected:
    void SetUp() override { Fresh(); }
    void Fresh() {
        ts::RemoveTree(P("one"));
        ts::RemoveTree(P("two"));
        File("one/a.txt", "A");
        File("one/c.txt", "same");
        File("two/c.txt", "same", 2021);
        File("two/b.txt", "BB");
        ts::WriteFile(P("pairs.txt"), "no tab here\n" + Rel("one/") + "\t" + Rel("two") + "\n");
    }
};

struct SummaryCase {
    Names args;
    Names lines;  // before the summary line
    Figures figures;
    int exitCode;
};

TEST_F(SummarySwitch, TheLastLineCountsWhatTheRunDid) {
    const std::string one = Rel("one/"), two = Rel("two");
    const Names copyOrder = InSearchOrder(P("one"), {"a.txt", "c.txt"});
    Names copies;
    for (const auto& n : copyOrder) copies.push_back("Copying " + one + n + " to " + Rel("two/") + n);
    const std::vector<SummaryCase> cases = {
        {{one, two, "Copy1", "All1", "/s"}, copies, {.copied = 2, .bytes = 5}, 0},
        {{one, two, "Copy1", "All1", "/q", "/S"}, {}, {.copied = 2, .bytes = 5}, 0},
        {{one, two, "Move1", "Only1", "/s"}, {"Moving " + one + "a.txt to " + Rel("two/a.txt")}, {.moved = 1}, 0},
        {{one, two, "Del2", "Only2", "/s"}, {"Deleting " + Rel("two/b.txt")}, {.deleted = 1}, 0},
        // A dry run counts what it would have done.
        {{one, two, "Copy1", "All1", "/n", "/s"}, copies, {.copied = 2, .bytes = 5}, 0},
        {{one, two, "Move1", "Only1", "/n", "/s"}, {"Moving " + one + "a.txt to " + Rel("two/a.txt")}, {.moved = 1}, 0},
        {{one, two, "Del2", "Only2", "/n", "/s"}, {"Deleting " + Rel("two/b.txt")}, {.deleted = 1}, 0},
        {{one, two, "List1", "ByteMatches", "/s"},
         Names{"Comparing file " + one + "c.txt with " + Rel("two/c.txt")} + Listing(one + "*.*", {"c.txt"}),
         {.compared = 1},
         0},
        {{"@pairs.txt", "List1", "Only1", "/s"},
         Names{"WARNING: Could not parse no tab here"} + Listing(one + "*.*", {"a.txt"}),
         {.warnings = 1},
         2},
        // A halt once the command line is read: the figures until then follow it.
        {{one, two, "List1", "Bad", "/s"}, Halt("FileMarker Bad does not end in 1, 2, or B."), {}, 1},
        // Without the switch there is no summary line.
        {{one, two, "Copy1", "All1", "/q"}, {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[2] + " " + c.args.back());
        Fresh();
        const auto r = Run(c.args);
        const bool summary = c.args.back() != "/q";
        EXPECT_EQ(TimeBlanked(r.output), Out(summary ? c.lines + Names{Summary(c.figures)} : c.lines));
        EXPECT_EQ(r.exitCode, c.exitCode);
    }
}

TEST_F(SummarySwitch, AHaltWhileTheCommandLineIsReadHasNoSummary) {
    const auto r = Run({Rel("one/"), "/s"});
    EXPECT_EQ(r.output, Out(Usage()));
    EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
}  // namespace tf
