// Twinfold against a network share that drops: side 2 is an SSHFS mount
// through an SSH server of the test's own on the loopback address
// (scripts/share). The server is stopped at a random moment of a Sync or an
// Update2 and started again. Whatever the moment, every file that existed
// before is whole on at least one side, no file under a target's name holds
// anything but one of the two sides' old contents, the run says ERROR and
// does not end with 0, and a run once the share is back completes the job.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/faults/share.h"
#include "tests/faults/trees.h"
#include "tests/support/conditions.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int Side1Files = 120, Side2Files = 160, Rounds = 4;

using ft::Share;

// Contents of a side as the test planted it: path -> file of the pristine copy.
using Planted = std::map<std::string, std::string>;

struct Case {
    const char* name;
    std::vector<std::string> args;  // after the two sides
    bool halts;                     // "/t": a failed copy ends the run with 1
};

class ShareDrop : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (!ts::CanServeAShare()) GTEST_SKIP() << "no loopback SSH server and SSHFS mount here (scripts/share check)";
        share_ = std::make_unique<Share>(dir_ / "share");
        if (!share_->Ok()) GTEST_SKIP() << "scripts/share could not serve and mount a share here";
        ft::MakeTree(dir_ / "orig1", Side1Files, 31);
        ft::MakeTree(dir_ / "orig2", Side2Files, 47);
        ts::WriteFile(dir_ / "orig1/only1/a.txt", "only on side 1");
        // Of the names on both sides, the even ones are newer on side 1, the odd ones on side 2.
        for (int i = 0; i < Side2Files; ++i) {
            const std::string leaf = "file" + std::to_string(i) + ".dat";
            for (const char* sub : {"", "docs/", "docs/old/", "pics/"}) {
                const std::string rel = std::string(sub) + leaf;
                if (ts::Exists(dir_ / ("orig1/" + rel))) ts::SetTime(dir_ / ("orig1/" + rel), i % 2 ? 2019 : 2021, 3, 1, 12, 0, 0);
                if (ts::Exists(dir_ / ("orig2/" + rel))) ts::SetTime(dir_ / ("orig2/" + rel), i % 2 ? 2021 : 2019, 3, 1, 12, 0, 0);
            }
        }
        ts::SetTime(dir_ / "orig1/only1/a.txt", 2020, 1, 1, 12, 0, 0);
    }
    void TearDown() override { share_.reset(); }

    std::string Local() const { return dir_ / "local"; }
    std::string Orig(int side) const { return dir_ / ("orig" + std::to_string(side)); }

    // Both sides as planted: side 1 on the local disk, side 2 in the shared folder.
    void Plant() {
        Replant(Orig(1), Local());
        Replant(Orig(2), share_->Export());
    }
    static void Replant(const std::string& from, const std::string& to) {
        for (const auto& e : fs::directory_iterator(to)) fs::remove_all(e.path());
        for (const auto& [rel, size] : ft::FilesUnder(from)) {
            const std::string a = ts::Join(from, rel), b = ts::Join(to, rel);
            fs::create_directories(fs::path(b).parent_path());
            fs::copy_file(a, b);
            fs::last_write_time(b, fs::last_write_time(a));
        }
    }

    std::vector<std::string> Args() const {
        std::vector<std::string> args = {"local/*.*", "share/mnt"};
        for (const auto& a : GetParam().args) args.push_back(a);
        return args;
    }
    ts::RunResult RunTwinfold() { return ts::Run(ts::ProgramPath("TWINFOLD_EXE"), Args(), dir_.Path()); }

    // The file a path should hold on a side once the job is done.
    std::string Wanted(const std::string& rel, int side, bool sync) const {
        const std::string o1 = ts::Join(Orig(1), rel), o2 = ts::Join(Orig(2), rel);
        const bool in1 = ts::Exists(o1), in2 = ts::Exists(o2);
        const bool newer1 = in1 && (!in2 || fs::last_write_time(o1) > fs::last_write_time(o2));
        if (side == 1 && !sync) return in1 ? o1 : "";
        if (side == 2 && !sync && !newer1) return in2 ? o2 : "";
        return newer1 ? o1 : o2;
    }

    bool Sync() const { return GetParam().args[0] == "Sync"; }

    // Whatever the moment of the drop: every file of a side is still there,
    // as it was or as the job makes it (a newer file of the other side), and
    // a file new to a side is the whole file meant for it.
    void ExpectNothingLostOrHalfWritten(int round) {
        const std::string sides[] = {Local(), share_->Export()};
        for (int side : {1, 2}) {
            const std::string at = sides[side - 1];
            const auto before = ft::FilesUnder(Orig(side));
            for (const auto& [rel, size] : before) {
                const std::string f = ts::Join(at, rel);
                EXPECT_TRUE(ft::SameContents(ts::Join(Orig(side), rel), f) || ft::SameContents(Wanted(rel, side, Sync()), f))
                    << "round " << round << ": side " << side << "'s " << rel << " is lost or damaged";
            }
            for (const auto& [rel, size] : ft::FilesUnder(at)) {
                if (before.count(rel) != 0) continue;
                EXPECT_TRUE(ft::SameContents(Wanted(rel, side, Sync()), ts::Join(at, rel)))
                    << "round " << round << ": side " << side << "'s new " << rel << " is not the whole file meant for it";
            }
        }
    }

    void ExpectJobDone(int round) {
        const bool sync = Sync();
        const std::string sides[] = {Local(), share_->Export()};
        for (int side : {1, 2}) {
            std::map<std::string, std::uintmax_t> wanted;
            for (int o : {1, 2})
                for (const auto& [rel, size] : ft::FilesUnder(Orig(o)))
                    if (!Wanted(rel, side, sync).empty()) wanted[rel] = fs::file_size(Wanted(rel, side, sync));
            EXPECT_EQ(ft::FilesUnder(sides[side - 1]), wanted) << "round " << round << ", side " << side;
            for (const auto& [rel, size] : wanted)
                EXPECT_TRUE(ft::SameContents(Wanted(rel, side, sync), ts::Join(sides[side - 1], rel)))
                    << "round " << round << ", side " << side << ": " << rel;
        }
    }

    ts::TempDir dir_;
    std::unique_ptr<Share> share_;
};

TEST_P(ShareDrop, LosesNothingAndTheRunAfterwardsCompletes) {
    ts::MakeDirs(Local());
    Plant();
    const auto start = std::chrono::steady_clock::now();
    const ts::RunResult whole = RunTwinfold();
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    ExpectJobDone(-1);

    const unsigned seed = std::random_device{}();
    RecordProperty("Seed", static_cast<int>(seed));
    std::mt19937 gen(seed);
    int drops = 0;
    // A loaded machine may finish a run before its drop comes: then more
    // rounds follow, with the drop early in the run.
    for (int round = 0; round < Rounds || (drops == 0 && round < 3 * Rounds); ++round) {
        Plant();
        const int percent = round < Rounds ? std::uniform_int_distribution<int>(5, 90)(gen) : 2;
        const auto moment = std::chrono::duration_cast<std::chrono::microseconds>(took) * percent / 100;
        ts::RunResult r;
        std::thread run([&] { r = RunTwinfold(); });
        std::this_thread::sleep_for(moment);
        share_->StopServer();
        run.join();
        ExpectNothingLostOrHalfWritten(round);
        const bool dropped = r.exitCode != 0 || r.output.find("ERROR: ") != std::string::npos;
        if (dropped) {
            ++drops;
            EXPECT_NE(r.output.find("ERROR: "), std::string::npos) << "round " << round << ":\n" << r.output;
            if (GetParam().halts)
                EXPECT_TRUE(r.exitCode == 1 || r.exitCode == 2) << "round " << round << ": " << r.exitCode;
            else
                EXPECT_EQ(r.exitCode, 2) << "round " << round << ":\n" << r.output;
        }
        share_->StartServer();
        if (!dropped) ExpectJobDone(round);
        const ts::RunResult again = RunTwinfold();
        EXPECT_EQ(again.exitCode, 0) << "round " << round << " (seed " << seed << "):\n" << again.output;
        ExpectJobDone(round);
    }
    if (drops == 0) GTEST_SKIP() << "no drop came while a run was going on (seed " << seed << ")";
    RecordProperty("RunsThatMetTheDrop", drops);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ShareDrop,
    ::testing::Values(Case{"SyncGoingOn", {"Sync", "/r", "/q", "/nt"}, false},
                      Case{"Update2GoingOn", {"Update2", "/r", "/q", "/nt"}, false},
                      Case{"SyncHalting", {"Sync", "/r", "/q"}, true},
                      Case{"Update2OnOneThread", {"Update2", "/r", "/q", "/nt", "/j1"}, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A side on the share takes more workers than the processors by default; "/j" still sets them.
TEST(ShareWorkers, ASideOnTheShareTakesSixteenUnlessJobsAreGiven) {
    if (!ts::CanServeAShare()) GTEST_SKIP() << "no loopback SSH server and SSHFS mount here (scripts/share check)";
    ts::TempDir dir;
    Share share(dir / "share");
    if (!share.Ok()) GTEST_SKIP() << "scripts/share could not serve and mount a share here";
    ts::WriteFile(dir / "local/x.txt", "one");
    ts::SetEnvironment("TWINFOLD_SHOW_WORKERS", "1");
    const struct {
        std::vector<std::string> args;
        std::string shown;
    } cases[] = {
        {{"local/*.*", "share/mnt", "Update2"}, "workers: 16"},
        {{"share/mnt/*.*", "local", "Update2"}, "workers: 16"},
        {{"local/*.*", "share/mnt", "Update2", "/j3"}, "workers: 3"},
    };
    for (const auto& c : cases) {
        const ts::RunResult r = ts::Run(ts::ProgramPath("TWINFOLD_EXE"), c.args, dir.Path());
        EXPECT_EQ(r.exitCode, 0) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.output.substr(0, r.output.find('\n')), c.shown) << c.args[0] << " " << c.args[1];
    }
    ts::SetEnvironment("TWINFOLD_SHOW_WORKERS", "");
}

}  // namespace
