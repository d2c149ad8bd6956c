// A two-way sync killed at arbitrary moments: whatever the moment, no file
// is lost, and the next run reaches what one run to the end gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/faults/fault_runner.h"
#include "tests/faults/trees.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace fs = std::filesystem;

namespace {

constexpr int Kills = 20;
constexpr int TreeFiles = 200;

class TwoWayKilled : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ft::CanKillAtAnyMoment()) GTEST_SKIP() << "no way to kill a program at any moment here";
    }
    // A pair synced once, then changed on both sides (no name on both).
    void Prepare(const std::string& base) {
        fs::remove_all(base);
        const std::string one = ts::Join(base, "one"), two = ts::Join(base, "two");
        ft::MakeTree(one, TreeFiles, 23);
        ts::MakeDirs(two);
        ASSERT_EQ(ft::RunLimited(program_, args_, base).exitCode, 0);
        int n = 0;
        for (const auto& [path, size] : ft::FilesUnder(one)) {
            if (path.find(".twinfold-twoway") != std::string::npos) continue;
            if (n % 7 == 0) fs::remove(ts::FsPath(ts::Join(one, path)));
            if (n % 7 == 3) {
                ts::WriteFile(ts::Join(two, path), ft::PseudoRandomBytes(size / 2 + 1, static_cast<std::uint32_t>(n)));
                ts::SetTime(ts::Join(two, path), 2030, 1, 1, 12, 0, 0);
            }
            ++n;
        }
        for (int k = 0; k < 10; ++k)
            ts::WriteFile(ts::Join(one, "new" + std::to_string(k) + ".bin"), ft::PseudoRandomBytes(5000, k));
    }
    // The files of a side, with their contents, the record left out.
    std::map<std::string, std::string> Contents(const std::string& dir) {
        std::map<std::string, std::string> files;
        for (const auto& [path, size] : ft::FilesUnder(dir))
            if (path.find(".twinfold-twoway") == std::string::npos) files[path] = ts::ReadFile(ts::Join(dir, path));
        return files;
    }

    ts::TempDir dir;
    const std::string program_ = ts::ProgramPath("TWINFOLD_EXE");
    const std::vector<std::string> args_ = {"one/", "two", "TwoWay", "/r", "/q"};
};

TEST_F(TwoWayKilled, TheNextRunReachesTheResultOfOneWholeRun) {
    const std::string ref = dir / "ref", run = dir / "run";
    Prepare(ref);
    const auto whole = ft::TimeOfRun(program_, args_, ref);
    const auto one = Contents(ts::Join(ref, "one")), two = Contents(ts::Join(ref, "two"));
    ASSERT_EQ(one, two);
    std::size_t kills = 0;
    for (int i = 0; i < Kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        Prepare(run);
        const auto before1 = Contents(ts::Join(run, "one")), before2 = Contents(ts::Join(run, "two"));
        kills += ft::RunAndKill(program_, args_, run,
                                std::chrono::microseconds(whole.count() * (2 * i + 1) / (2 * Kills)));
        // What the whole run keeps is never lost part-way: each such file is
        // where it was, or on the other side as it was.
        const auto mid1 = Contents(ts::Join(run, "one")), mid2 = Contents(ts::Join(run, "two"));
        for (const auto* before : {&before1, &before2})
            for (const auto& [path, bytes] : *before) {
                const bool kept = (mid1.count(path) && mid1.at(path) == bytes) || (mid2.count(path) && mid2.at(path) == bytes);
                const bool meantGone = !one.count(path) || one.at(path) != bytes;
                EXPECT_TRUE(kept || meantGone) << path;
            }
        EXPECT_EQ(ft::RunLimited(program_, args_, run).exitCode, 0);
        EXPECT_EQ(Contents(ts::Join(run, "one")), one);
        EXPECT_EQ(Contents(ts::Join(run, "two")), two);
    }
    RecordProperty("RunsKilledWhileRunning", static_cast<int>(kills));
}

}  // namespace
