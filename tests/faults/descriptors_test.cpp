// Twinfold under a low limit of open descriptors: workers that run out hand
// their work back, so "/j8" and the default print the lines, give the exit
// code and leave the tree of "/j1", from a limit of 8 up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/faults/trees.h"
#include "tests/support/conditions.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace {

constexpr int Dirs = 30, FilesPerDir = 60;

std::string Rel(int d, int f) { return "d" + std::to_string(10 + d) + "/f" + std::to_string(10 + f) + ".txt"; }

void MakeSource(const std::string& dir) {
    for (int d = 0; d < Dirs; ++d)
        for (int f = 0; f < FilesPerDir; ++f)
            ts::WriteFile(ts::Join(dir, Rel(d, f)), ft::PseudoRandomBytes(static_cast<std::size_t>(1 + f * 97), d * 100 + f));
}

enum class Target { Empty, HalfMirrored };

// The mirror to be: nothing yet, or a third of the directories missing,
// files changed in others, and a tree that side 1 does not have.
void MakeTarget(const std::string& source, const std::string& dir, Target shape) {
    ts::MakeDirs(dir);
    if (shape == Target::Empty) return;
    for (int d = Dirs / 3; d < Dirs; ++d)
        for (int f = 0; f < FilesPerDir; ++f) {
            const std::string rel = Rel(d, f);
            std::string bytes = ts::ReadFile(ts::Join(source, rel));
            if (f % 7 == 0) bytes += "changed";
            ts::WriteFile(ts::Join(dir, rel), bytes);
        }
    ts::WriteFile(ts::Join(dir, "extra/sub/gone.txt"), "not on side 1");
}

struct Outcome {
    int exitCode;
    std::string output;
    std::string tree;
};

Outcome RunLimited(const ts::TempDir& dir, Target shape, int limit, const std::string& jobs) {
    const std::string source = dir / "s", target = dir / "t";
    ts::RemoveTree(target);
    MakeTarget(source, target, shape);
    std::vector<std::string> args = {"-c", "ulimit -n " + std::to_string(limit) + " && exec \"$0\" \"$@\"",
                                     ts::ProgramPath("TWINFOLD_EXE"), "s/*.*", "t", "Mirror2", "/r", "/nt"};
    if (!jobs.empty()) args.push_back(jobs);
    const ts::RunResult r = ts::Run("/bin/sh", args, dir.Path());
    Outcome o{r.exitCode, r.output, ts::DumpTree(target)};
    // Whatever the run did, side 1 is as it was made.
    for (int d = 0; d < Dirs; d += 7)
        for (int f = 0; f < FilesPerDir; f += 11)
            EXPECT_EQ(ts::ReadFile(ts::Join(source, Rel(d, f))),
                      ft::PseudoRandomBytes(static_cast<std::size_t>(1 + f * 97), d * 100 + f));
    return o;
}

TEST(FewDescriptors, WorkersGiveWaySoThatEveryRunEqualsTheRunOnOneThread) {
    if (!ts::CanLimitDescriptors()) GTEST_SKIP() << "no way to start a program with fewer descriptors here";
    ts::TempDir dir;
    MakeSource(dir / "s");
    for (const Target shape : {Target::Empty, Target::HalfMirrored})
        for (const int limit : {8, 11, 16, 24}) {
            const std::string name = std::string(shape == Target::Empty ? "empty" : "half-mirrored") + " target, " +
                                     "ulimit -n " + std::to_string(limit);
            const Outcome alone = RunLimited(dir, shape, limit, "/j1");
            ASSERT_EQ(alone.exitCode, 0) << name << ":\n" << alone.output;
            ASSERT_EQ(alone.tree, ts::DumpTree(dir / "s")) << name;
            for (const std::string jobs : {"/j8", "/j16", ""}) {
                const Outcome o = RunLimited(dir, shape, limit, jobs);
                EXPECT_EQ(o.exitCode, alone.exitCode) << name << ", " << jobs << ":\n" << o.output;
                EXPECT_EQ(o.output, alone.output) << name << ", " << jobs;
                EXPECT_EQ(o.tree, alone.tree) << name << ", " << jobs;
            }
        }
}

}  // namespace

namespace {

// Each worker needs a few descriptors of its own past those the run keeps:
// under a low limit the default takes fewer workers, down to the run's own
// thread; "/j" still sets them (and they give way when they run out).
TEST(FewDescriptors, TheDefaultWorkersFitTheLimit) {
    if (!ts::CanLimitDescriptors()) GTEST_SKIP() << "no way to start a program with fewer descriptors here";
    ts::TempDir dir;
    ts::WriteFile(dir / "s/x.txt", "one");
    ts::SetEnvironment("TWINFOLD_SHOW_WORKERS", "1");
    const struct {
        int limit;
        std::string jobs;
        std::string shown;
    } cases[] = {
        {8, "", "workers: 1"},
        {20, "", "workers: 1"},
        {27, "", "workers: 2"},
        {8, "/j8", "workers: 8"},
    };
    for (const auto& c : cases) {
        ts::RemoveTree(dir / "t");
        ts::MakeDirs(dir / "t");
        std::vector<std::string> args = {"-c", "ulimit -n " + std::to_string(c.limit) + " && exec \"$0\" \"$@\"",
                                         ts::ProgramPath("TWINFOLD_EXE"), "s/*.*", "t", "Update2"};
        if (!c.jobs.empty()) args.push_back(c.jobs);
        const ts::RunResult r = ts::Run("/bin/sh", args, dir.Path());
        EXPECT_EQ(r.exitCode, 0) << c.limit << " " << c.jobs << ":\n" << r.output;
        EXPECT_EQ(r.output.substr(0, r.output.find('\n')), c.shown) << c.limit << " " << c.jobs;
        EXPECT_EQ(ts::ReadFile(dir / "t/x.txt"), "one");
    }
    ts::SetEnvironment("TWINFOLD_SHOW_WORKERS", "");
}

}  // namespace
