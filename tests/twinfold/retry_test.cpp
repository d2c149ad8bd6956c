// "/w": a copy, move or delete whose error may pass is tried again, each
// retry announced by one line, until it lands or the retries run out.
#include <chrono>
#include <thread>

#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

class Retries : public TwinfoldTest {};

// The announcements of the first n retries.
Names RetryLines(const std::string& what, const std::string& path, unsigned n) {
    Names lines;
    for (unsigned i = 1, wait = 1; i <= n; ++i, wait = wait * 2 > 30 ? 30 : wait * 2)
        lines.push_back("Retrying " + what + " of " + Rel(path) + " in " + std::to_string(wait) + " s");
    return lines;
}

struct HeldCase {
    Names args;  // after the sides
    std::string first, what, path;
    std::string held;  // the file held open
    Names mode;        // hold_open's mode
};

// Another program holds a file open for a few seconds (sharing reading and
// writing, not deletion; or sharing nothing, so that a copy cannot read it):
// the operation fails with a sharing violation until then, and lands on a
// retry after it. (A copy onto a file held open is refused with "access
// denied", which does not pass, and is not retried.)
TEST_F(Retries, AFileHeldByAnotherProgramIsHandledOnceItIsReleased) {
    if (!ts::OpenFilesBlockDeletion()) GTEST_SKIP() << "an open file can be deleted and replaced here";
    const std::vector<HeldCase> cases = {
        {{"Del2", "All2"}, "Deleting " + Rel("two/held.txt"), "deletion", "two/held.txt", "two/held.txt", {}},
        {{"Update2"}, "Copying " + Rel("one/held.txt") + " to " + Rel("two/held.txt"), "copy", "one/held.txt",
         "one/held.txt", {"exclusive"}},
        {{"Move2", "All2"}, "Moving " + Rel("two/held.txt") + " to " + Rel("one/held.txt"), "move", "two/held.txt",
         "two/held.txt", {}},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.args[0]);
        ts::RemoveTree(P("one"));
        ts::RemoveTree(P("two"));
        ts::RemoveTree(P("ready"));
        ts::RemoveTree(P("release"));
        ts::MakeDirs(P("one"));
        ts::MakeDirs(P("two"));
        if (c.args[0] == "Update2") File("two/held.txt", "older", 2019);
        std::thread holder([&] {
            Names holdArgs = {P(c.held), P("ready"), P("release")};
            holdArgs.insert(holdArgs.end(), c.mode.begin(), c.mode.end());
            ts::Run(ts::ProgramPath("HOLD_OPEN_EXE"), holdArgs, dir_.Path());
        });
        bool ready = false;
        for (int wait = 0; wait < 1500 && !(ready = ts::Exists(P("ready"))); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!ready) {
            ts::WriteFile(P("release"), "");
            holder.join();
            FAIL() << "the holder did not start";
        }
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::seconds(4));
            ts::WriteFile(P("release"), "");
        });
        Names args = {Rel("one/"), "two"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("/w6");
        const auto r = Run(args);
        releaser.join();
        holder.join();
        const Names lines = LinesOf(r.output);
        ASSERT_GE(lines.size(), 2u) << r.output;
        EXPECT_EQ(lines[0], c.first);
        EXPECT_EQ(Names(lines.begin() + 1, lines.end()), RetryLines(c.what, c.path, unsigned(lines.size() - 1)));
        EXPECT_EQ(r.exitCode, 0);
        if (c.args[0] == "Del2") {
            EXPECT_FALSE(ts::Exists(P("two/held.txt")));
        }
        if (c.args[0] == "Update2") {
            EXPECT_EQ(ts::ReadFile(P("two/held.txt")), "held\n");
        }
        if (c.args[0] == "Move2") {
            EXPECT_FALSE(ts::Exists(P("two/held.txt")));
            EXPECT_EQ(ts::ReadFile(P("one/held.txt")), "held\n");
        }
    }
}

struct BlockedCase {
    Names args;  // after the sides
    Names output;
};

// A file that another file is mounted over cannot be deleted, moved or
// replaced (the system answers "busy", a sharing violation): the retries
// come and the operation then fails as it would at once without them.
TEST_F(Retries, AnOperationThatStaysBlockedIsTriedAsOftenAsAsked) {
    if (!ts::CanBindMount()) GTEST_SKIP() << "no file can be mounted over another here";
    const std::string del = "Deleting " + Rel("two/held.txt");
    const std::string copy = "Copying " + Rel("one/held.txt") + " to " + Rel("two/held.txt");
    const std::string move = "Moving " + Rel("two/held.txt") + " to " + Rel("one/held.txt");
    const Names copyError = {"ERROR: Unable to copy file " + Rel("one/held.txt"), "\a" + Halt("Copy error.")[0],
                             Halt("Copy error.")[1]};
    const std::vector<BlockedCase> cases = {
        {{"Del2", "All2"}, Names{del} + Halt("Error deleting file " + Rel("two/held.txt"))},
        {{"Del2", "All2", "/w0"}, Names{del} + Halt("Error deleting file " + Rel("two/held.txt"))},
        {{"Del2", "All2", "/w2"},
         Names{del} + RetryLines("deletion", "two/held.txt", 2) + Halt("Error deleting file " + Rel("two/held.txt"))},
        {{"Update2"}, Names{copy} + copyError},
        {{"Update2", "/w1"}, Names{copy} + RetryLines("copy", "one/held.txt", 1) + copyError},
        {{"Move2", "All2", "/w1"},
         Names{move} + RetryLines("move", "two/held.txt", 1) + Halt("Error Moveing file " + Rel("two/held.txt"))},
    };
    for (const BlockedCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ts::RemoveTree(P("one"));
        ts::RemoveTree(P("two"));
        File("one/held.txt", "newer", 2030);
        if (c.args[0] == "Move2") ts::RemoveTree(P("one/held.txt"));
        File("two/held.txt", "old");
        File("cover.txt", "cover");
        Names args = {Rel("one/"), "two"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = ts::RunSpecial(ts::ProgramPath("TWINFOLD_EXE"), args, dir_.Path(), false,
                                      {{P("cover.txt"), P("two/held.txt")}});
        EXPECT_EQ(r.output, Out(c.output));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(ts::ReadFile(P("two/held.txt")), "old");
    }
}

}  // namespace
}  // namespace tf
