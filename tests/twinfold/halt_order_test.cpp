// A copy that fails for good under "/t" ends the run in the order of a run on
// one thread: its lines are the last before the halt, whatever the workers
// were doing; and no file the run wrote is left part-way.
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

class HaltOrder : public TwinfoldTest {
protected:
    // The output of a run that copied the files of order up to the failing
    // one, could not copy that one, and halted.
    // Names are relative to src and tgt.
    std::string HaltedAt(const std::vector<std::string>& order, const std::string& failing) {
        std::vector<std::string> lines;
        for (const std::string& n : order) {
            lines.push_back("Copying " + Rel("src/" + n) + " to " + Rel("tgt/" + n));
            if (n == failing) break;
        }
        // The target directory is there: no line says it is made.
        lines.push_back("ERROR: Unable to copy file " + Rel("src/" + failing));
        return Out(lines) + "\a" + Out(Halt("Copy error."));
    }
};

std::string Contents(int i) { return std::string(static_cast<std::size_t>(1000 + 37 * i), static_cast<char>('a' + i % 26)); }

TEST_F(HaltOrder, TheFailingFilesLinesAreTheLastAndEveryCopiedFileIsComplete) {
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) {
        names.push_back("f" + std::to_string(i) + ".dat");
        File("src/" + names.back(), Contents(i));
    }
    const std::vector<std::string> order = InSearchOrder(P("src"), names);
    // A read-only target in the middle of the search order cannot be replaced.
    const std::string failing = order[order.size() / 2];
    File("tgt/" + failing, "old");
    ts::SetReadOnly(P("tgt/" + failing), true);

    const auto r = Run({Rel("src/"), "tgt", "Copy1", "All1"});

    std::size_t k = 0;
    while (order[k] != failing) ++k;
    EXPECT_EQ(r.output, HaltedAt(order, failing));
    EXPECT_EQ(r.exitCode, 1);

    ts::SetReadOnly(P("tgt/" + failing), false);
    EXPECT_EQ(ts::ReadFile(P("tgt/" + failing)), "old");
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == failing) continue;
        const std::string copy = P("tgt/" + order[i]);
        const int n = std::stoi(order[i].substr(1));
        // Every file before the failing one is copied; one after it only by a
        // copy that was already in flight, and then whole.
        if (i < k || ts::Exists(copy)) {
            EXPECT_EQ(ts::ReadFile(copy), Contents(n)) << order[i];
        }
        if (i > k && !ts::ParallelPass()) {
            EXPECT_FALSE(ts::Exists(copy)) << order[i];
        }
        EXPECT_EQ(ts::ReadFile(P("src/" + order[i])), Contents(n));
    }
}

// The workers may be at the next directories when the halt comes: what they
// made there is whole (directories made ahead hold only complete copies), and
// nothing of it is printed.
TEST_F(HaltOrder, CopiesInLaterDirectoriesAreCompleteOrAbsent) {
    std::vector<std::string> top;
    for (int i = 0; i < 9; ++i) {
        top.push_back("f" + std::to_string(i) + ".dat");
        File("src/" + top.back(), Contents(i));
    }
    for (int d = 0; d < 8; ++d)
        for (int i = 0; i < 30; ++i) File("src/s" + std::to_string(d) + "/g" + std::to_string(i) + ".dat", Contents(d + i));
    const std::vector<std::string> order = InSearchOrder(P("src"), top);
    const std::string failing = order.back();
    File("tgt/" + failing, "old");
    ts::SetReadOnly(P("tgt/" + failing), true);
    const std::string sourceTree = ts::DumpTree(P("src"));

    const auto r = Run({Rel("src/"), "tgt", "Copy1", "All1", "/r"});

    EXPECT_EQ(r.output, HaltedAt(order, failing));
    EXPECT_EQ(r.exitCode, 1);
    ts::SetReadOnly(P("tgt/" + failing), false);
    EXPECT_EQ(ts::ReadFile(P("tgt/" + failing)), "old");
    EXPECT_EQ(ts::DumpTree(P("src")), sourceTree);
    for (int d = 0; d < 8; ++d) {
        const std::string sub = "tgt/s" + std::to_string(d);
        if (!ts::ParallelPass()) {
            EXPECT_FALSE(ts::Exists(P(sub))) << sub;
        }
        for (int i = 0; i < 30; ++i) {
            const std::string copy = P(sub + "/g" + std::to_string(i) + ".dat");
            if (ts::Exists(copy)) {
                EXPECT_EQ(ts::ReadFile(copy), Contents(d + i)) << copy;
            }
        }
    }
}

// A copy that fails in a later directory, while copies into the first are
// still waiting for a worker: those run to their end, in their place.
TEST_F(HaltOrder, AFailureInALaterDirectoryComesAfterTheCopiesBeforeIt) {
    std::vector<std::string> top;
    for (int i = 0; i < 200; ++i) {
        top.push_back("f" + std::to_string(i) + ".dat");
        File("src/" + top.back(), Contents(i));
    }
    File("src/sub/only.dat", Contents(7));
    File("tgt/sub/only.dat", "old");
    ts::SetReadOnly(P("tgt/sub/only.dat"), true);

    const auto r = Run({Rel("src/"), "tgt", "Copy1", "All1", "/r"});

    std::vector<std::string> order = InSearchOrder(P("src"), top);
    order.push_back("sub/only.dat");
    EXPECT_EQ(r.output, HaltedAt(order, "sub/only.dat"));
    EXPECT_EQ(r.exitCode, 1);
    ts::SetReadOnly(P("tgt/sub/only.dat"), false);
    EXPECT_EQ(ts::ReadFile(P("tgt/sub/only.dat")), "old");
    for (std::size_t i = 0; i < top.size(); ++i) EXPECT_EQ(ts::ReadFile(P("tgt/" + top[i])), Contents(static_cast<int>(i)));
}

}  // namespace
}  // namespace tf
