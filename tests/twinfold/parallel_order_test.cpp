// A run with workers does what a run on one thread does: the same lines, the
// same exit code, the same trees; it never hangs at a halt, its two
// directions of a B action never race, and it runs where the system gives no
// threads at all.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "tests/support/unusual_trees.h"
#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

class ParallelOrder : public TwinfoldTest {
protected:
    // The same tree under a/ and b/, for a run with "/j1" in one and with
    // "/j8" in the other.
    void Both(const std::string& relative, const std::string& contents, int year = 2020) {
        File("a/" + relative, contents, year);
        File("b/" + relative, contents, year);
    }
    void ExpectSameAsOneThread(std::vector<std::string> args) {
        auto withJobs = [&](const char* jobs) {
            std::vector<std::string> a = args;
            a.push_back(jobs);
            return a;
        };
        const auto one = Run(withJobs("/j1"), {}, "a");
        const auto many = Run(withJobs("/j8"), {}, "b");
        std::string words;
        for (const std::string& w : args) words += w + " ";
        EXPECT_EQ(many.output, one.output) << words;
        EXPECT_EQ(many.exitCode, one.exitCode) << words;
        EXPECT_EQ(Tree("b"), Tree("a")) << words;
    }
    // A run with the counts of its read-ahead, as the run writes them to the
    // file that TWINFOLD_READ_AHEAD_COUNTS names.
    struct Counted {
        ts::RunResult run;
        std::string counts;
    };
    Counted RunCounting(const std::vector<std::string>& args) {
        const std::string counts = P("counts.txt");
        ts::SetEnvironment("TWINFOLD_READ_AHEAD_COUNTS", counts);
        Counted c{Run(args), {}};
        ts::SetEnvironment("TWINFOLD_READ_AHEAD_COUNTS", "");
        c.counts = ts::ReadFile(counts);
        return c;
    }
};

std::string Version(const char* side, int i) {
    return std::string(side) + std::to_string(i) + std::string(static_cast<std::size_t>(3000 + 17 * i), side[0]);
}

// Both sides hold every file, with other contents: one thread copies side 1
// over side 2 and then side 2 (now side 1's) back, so both end as side 1's.
TEST_F(ParallelOrder, BothDirectionsOfABActionKeepTheOrderOfOneThread) {
    for (int i = 0; i < 200; ++i) {
        const std::string name = "f" + std::to_string(i) + ".dat";
        Both("d1/" + name, Version("one", i));
        Both("d2/" + name, Version("two", i), 2021);
    }
    for (const char* action : {"CopyB", "CopyFromb", "MoveB"}) {
        SCOPED_TRACE(action);
        ExpectSameAsOneThread({Rel("d1/"), "d2", action, "AllB"});
        if (std::string(action) != "MoveB")
            for (int i = 0; i < 200; ++i) {
                const std::string name = "f" + std::to_string(i) + ".dat";
                ASSERT_EQ(ts::ReadFile(P("b/d1/" + name)), Version("one", i)) << name;
                ASSERT_EQ(ts::ReadFile(P("b/d2/" + name)), Version("one", i)) << name;
            }
    }
}

TEST_F(ParallelOrder, ByteMismatchesBothWaysThroughSubdirectories) {
    for (int d = 0; d < 6; ++d)
        for (int i = 0; i < 30; ++i) {
            const std::string name = "s" + std::to_string(d) + "/f" + std::to_string(i) + ".dat";
            Both("d1/" + name, Version("one", i));
            Both("d2/" + name, i % 3 == 0 ? Version("one", i) : Version("two", i));
        }
    ExpectSameAsOneThread({Rel("d1/"), "d2", "CopyB", "ByteMismatches", "/r"});
}

// Every halt that reading the side texts, the control file or the words can
// raise, while workers read ahead: each run ends, with exit code 1 and the
// halt lines, and changes nothing. The test runner's time-out catches a run
// that hangs.
struct HaltCase {
    std::vector<std::string> args;
    std::vector<std::string> lines;
};

TEST_F(ParallelOrder, EveryHaltWhileReadingEndsWithItsLinesAndChangesNothing) {
    for (int i = 0; i < 40; ++i) {
        File("d1/f" + std::to_string(i) + ".txt", "one");
        File("d2/f" + std::to_string(i) + ".txt", "two");
        File("d1/s" + std::to_string(i) + "/g.txt", "one");
        File("d2/s" + std::to_string(i) + "/g.txt", "two");
    }
    File("d3/x.doc", "three");
    File("bad.ctl", Rel("d1/") + "\tnothere\nnot a pair\n");
    File("good.ctl", Rel("d1/") + "\td2\n");
    const std::vector<HaltCase> cases = {
        {{Rel("d1/*.txt;d3"), "d2", "Del1", "All1"}, Halt("Illegal to specify directory except in first position.")},
        {{"x@y", "d2", "Del1", "All1"}, Halt("Packed file lists not implemented.")},
        {{Rel("d1/*.txt;d3/*.doc"), "d2", "Del1", "All1"},
         Halt("Illegal to change paths in a list: Check for comma in directory name.")},
        {{Rel("d1/"), "d2", "Copy1", "All1", "/zz"}, Halt("FileMarker /zz does not end in 1, 2, or B.")},
        {{Rel("d1/"), "d2", "Copy1", "/r", "Frob1"}, Halt("Unrecognized FileMarker: Frob")},
        {{Rel("d1/"), "d2", "Frob1", "All1", "/r"}, Halt("Unrecognized action: Frob")},
        {{Rel("d1/"), "d2", "Copy", "All1", "/r"}, Halt("Action Copy does not end in 1, 2, or B.")},
        {{Rel("d1/"), "nothere", "Copy1", "All1"}, Halt("Second parameter must be a directory.")},
        {{Rel("d1/"), "d1", "Copy1", "All1"}, Halt("Twinfold must operate on two different directories.")},
        {{"@missing.ctl", "Copy1", "All1"}, Halt("Could not read control file missing.ctl.")},
        {{"@bad.ctl", "Copy1", "All1", "/r"},
         std::vector<std::string>{"WARNING: Could not parse not a pair"} + Halt("Second parameter must be a directory.")},
        {{"@good.ctl", "Frob1", "All1", "/r"}, Halt("Unrecognized action: Frob")},
    };
    const std::string before = Tree();
    for (const HaltCase& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("/j8");
        for (int run = 0; run < 20; ++run) {
            const auto r = Run(args);
            ASSERT_EQ(r.output, Out(c.lines)) << c.args[0] << " " << c.args[2] << " run " << run;
            ASSERT_EQ(r.exitCode, 1) << c.args[0];
        }
    }
    EXPECT_EQ(Tree(), before);
}

// Where the system gives no threads (a process limit, a small address
// space), the run does the work on its own thread and says nothing of it.
TEST_F(ParallelOrder, ARunWithoutThreadsDoesTheWorkOnItsOwnThread) {
    if (!ts::CanLimitThreads()) GTEST_SKIP() << "no resource limits on this build";
    for (int i = 0; i < 50; ++i) {
        Both("d1/f" + std::to_string(i) + ".dat", Version("one", i));
        Both("d1/s" + std::to_string(i % 5) + "/g" + std::to_string(i) + ".dat", Version("one", i));
    }
    ts::MakeDirs(P("a/d2"));
    const auto one = Run({Rel("d1/"), "d2", "Copy1", "All1", "/r", "/j1"}, {}, "a");
    ASSERT_EQ(one.exitCode, 0) << one.output;
    std::vector<ts::Limits> cases = {ts::Limits{1, 0}};
    if (ts::CanLimitAddressSpace()) cases.push_back(ts::Limits{0, 40});
    for (const ts::Limits limits : cases) {
        ts::RemoveTree(P("b"));
        for (int i = 0; i < 50; ++i) {
            File("b/d1/f" + std::to_string(i) + ".dat", Version("one", i));
            File("b/d1/s" + std::to_string(i % 5) + "/g" + std::to_string(i) + ".dat", Version("one", i));
        }
        ts::MakeDirs(P("b/d2"));
        ts::GiveToOrdinaryUser(P("b"));
        const auto r = ts::RunUnderLimits(ts::ProgramPath("TWINFOLD_EXE"),
                                          {Rel("d1/"), "d2", "Copy1", "All1", "/r", "/j8"}, P("b"), limits);
        EXPECT_EQ(r.output, one.output) << limits.processes << " " << limits.addressSpaceMiB;
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(Tree("b"), Tree("a"));
    }
}

// The lists the walk takes are mostly read ahead by the workers; a run on
// one thread reads none ahead.
TEST_F(ParallelOrder, TheWalkTakesListsReadAhead) {
    for (int d = 0; d < 60; ++d)
        for (int i = 0; i < 3; ++i) {
            const std::string name = "s" + std::to_string(d) + "/t/f" + std::to_string(i) + ".dat";
            File("d1/" + name, "same");
            File("d2/" + name, "same");
        }
    const auto [many, manyCounts] = RunCounting({Rel("d1/"), "d2", "ListB", "Mismatches", "/r", "/j8"});
    const auto [one, oneCounts] = RunCounting({Rel("d1/"), "d2", "ListB", "Mismatches", "/r", "/j1"});
    EXPECT_EQ(many.output, one.output);
    unsigned long hits = 0, misses = 0;
    ASSERT_EQ(std::sscanf(manyCounts.c_str(), "hits %lu misses %lu", &hits, &misses), 2) << manyCounts;
    EXPECT_GT(hits, 0u) << manyCounts;
    // Each side of the top pair and of each of the 120 pairs below it.
    EXPECT_LE(hits + misses, 2u * 121u) << manyCounts;
    ASSERT_EQ(std::sscanf(oneCounts.c_str(), "hits %lu misses %lu", &hits, &misses), 2) << oneCounts;
    EXPECT_EQ(hits + misses, 0u) << oneCounts;
}

// The lists of the first subdirectory pair, the top pair's included, are
// read by the workers while the pair's own files are marked, so the walk
// finds them read when it goes down.
TEST_F(ParallelOrder, TheFirstPairsSubdirectoriesAreReadWhileItsFilesAreMarked) {
    const std::string block(32 * 1024, 'x');
    for (int i = 0; i < 300; ++i) {
        File("d1/f" + std::to_string(i) + ".dat", block);
        File("d2/f" + std::to_string(i) + ".dat", block);
    }
    File("d1/s/f.dat", "one");
    File("d2/s/f.dat", "two");
    const auto [many, counts] = RunCounting({Rel("d1/"), "d2", "ListB", "ByteMismatches", "/r", "/q", "/j8"});
    EXPECT_EQ(many.exitCode, 0);
    unsigned long done = 0;
    const char* format = "hits %*lu misses %*lu compared ahead %*lu taken %*lu done before taken %lu";
    ASSERT_EQ(std::sscanf(counts.c_str(), format, &done), 1) << counts;
    EXPECT_GE(done, 2u) << counts;
}

// The byte comparisons of the pairs below the top are mostly made ahead by
// the workers, and the marks take them in their turn; a run on one thread
// makes none ahead, and prints the same lines. (Where a file open for reading
// refuses a rename over it, nothing is compared ahead.)
TEST_F(ParallelOrder, TheMarksTakeComparisonsMadeAhead) {
    for (int d = 0; d < 40; ++d)
        for (int i = 0; i < 3; ++i) {
            const std::string name = "s" + std::to_string(d) + "/f" + std::to_string(i) + ".dat";
            File("d1/" + name, "same");
            File("d2/" + name, i == d % 3 ? "Same" : "same");
        }
    const auto [many, manyCounts] = RunCounting({Rel("d1/"), "d2", "ListB", "ByteMismatches", "/r", "/j8"});
    const auto [one, oneCounts] = RunCounting({Rel("d1/"), "d2", "ListB", "ByteMismatches", "/r", "/j1"});
    EXPECT_EQ(many.output, one.output);
    EXPECT_EQ(many.exitCode, 0);
    int comparisons = 0;
    for (std::size_t at = many.output.find("Comparing file "); at != std::string::npos;
         at = many.output.find("Comparing file ", at + 1))
        ++comparisons;
    EXPECT_EQ(comparisons, 120) << many.output;
    unsigned long made = 0, taken = 0;
    const char* format = "hits %*lu misses %*lu compared ahead %lu taken %lu";
    ASSERT_EQ(std::sscanf(manyCounts.c_str(), format, &made, &taken), 2) << manyCounts;
    if (ts::IsWindowsBuild()) EXPECT_EQ(made, 0u) << manyCounts;
    else EXPECT_GT(taken, 0u) << manyCounts;
    EXPECT_LE(taken, made) << manyCounts;
    EXPECT_LE(made, 120u) << manyCounts;
    ASSERT_EQ(std::sscanf(oneCounts.c_str(), format, &made, &taken), 2) << oneCounts;
    EXPECT_EQ(made, 0u) << oneCounts;
}

// A file reached through a link may be one that the run rewrites under its
// own name in a directory before: the pair of the link is taken in its turn,
// as one thread takes it, and sees the file rewritten.
TEST_F(ParallelOrder, AFileReachedThroughALinkIsReadAfterTheRunRewroteIt) {
    if (!ts::HasFileLinks()) GTEST_SKIP() << "no links to files are seen here";
    for (const char* copy : {"a", "b"}) {
        const std::string c = copy;
        for (int i = 0; i < 300; ++i) {
            File(c + "/d1/s0/f" + std::to_string(i), Version("new", i));
            File(c + "/d2/s0/f" + std::to_string(i), Version("old", i));
        }
        File(c + "/d2/s1/f", Version("new", 299));
        ts::MakeDirs(P(c + "/d1/s1"));
        std::filesystem::create_symlink("../../d2/s0/f299", ts::FsPath(P(c + "/d1/s1/f")));
    }
    ExpectSameAsOneThread({Rel("d1/"), "d2", "Copy1", "ByteMismatches", "/r"});
}

// The pairs of a control file may name one directory twice, once through a
// link: the second pair reads what the first one wrote there.
TEST_F(ParallelOrder, APairOfAControlFileSeesWhatTheOneBeforeWroteUnderAnotherName) {
    if (!ts::HasDirectoryLinks()) GTEST_SKIP() << "no directory links can be made here";
    for (const char* copy : {"a", "b"}) {
        const std::string c = copy;
        for (int i = 0; i < 300; ++i) {
            File(c + "/src/f" + std::to_string(i), Version("new", i));
            File(c + "/dst/f" + std::to_string(i), Version("old", i));
            File(c + "/other/f" + std::to_string(i), Version("new", i));
        }
        std::filesystem::create_directory_symlink("dst", ts::FsPath(P(c + "/link")));
        File(c + "/pairs.txt", "src/\tdst\nlink/\tother\n");
    }
    ExpectSameAsOneThread({"@pairs.txt", "Copy1", "ByteMismatches"});
}

// Two runs copy into one directory at once, one of them a large file: the
// clean-up of leftovers by the second run leaves the first run's temporary
// alone, and both end with every file whole and nothing left over.
TEST_F(ParallelOrder, TwoRunsCopyingIntoOneDirectoryAtOnceBothComplete) {
    const std::string large(64u << 20, 'L');
    File("big/large.dat", large);
    for (int i = 0; i < 40; ++i) File("small/f" + std::to_string(i) + ".dat", Version("one", i));
    ts::MakeDirs(P("tgt"));
    ts::RunResult first, second;
    std::thread bigRun([&] { first = Run({Rel("big/"), "tgt", "Copy1", "All1", "/j8"}); });
    // The second run starts once the first one's copy is under way, where a
    // copy shows a temporary; else when the first has ended.
    for (bool seen = false; !seen;) {
        for (const auto& e : std::filesystem::directory_iterator(ts::FsPath(P("tgt"))))
            seen = seen || ts::Utf8Of(e.path().filename()).rfind(".~tf", 0) == 0 ||
                   ts::Utf8Of(e.path().filename()) == "large.dat";
        std::this_thread::yield();
    }
    second = Run({Rel("small/"), "tgt", "Copy1", "All1", "/j8"});
    bigRun.join();
    EXPECT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(second.exitCode, 0) << second.output;
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(ts::FsPath(P("tgt")))) {
        const std::string name = ts::Utf8Of(e.path().filename());
        EXPECT_NE(name.rfind(".~tf", 0), 0u) << name;
        ++files;
    }
    EXPECT_EQ(files, 41u);
    EXPECT_TRUE(ts::ReadFile(P("tgt/large.dat")) == large);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(ts::ReadFile(P("tgt/f" + std::to_string(i) + ".dat")), Version("one", i)) << i;
}

}  // namespace
}  // namespace tf
