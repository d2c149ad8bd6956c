// "/w5" onto a share that drops for 1.5 s: many small files in many
// directories, the server stopped at a random moment of the copy and started
// again. With or without workers the run rides the drop out: exit code 0,
// every target the source's bytes, no temporary left on the share, and the
// source as it was.
#include <gtest/gtest.h>

#include <chrono>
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

using namespace std::chrono_literals;

namespace {

constexpr int Dirs = 10, FilesPerDir = 200, FileBytes = 2000;
constexpr auto Drop = 1500ms;

struct Mode {
    const char* name;
    std::vector<std::string> jobs;
    int rounds;
    std::chrono::seconds budget;  // no round starts after it
};

class ShareRideOut : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        if (!ts::CanServeAShare()) GTEST_SKIP() << "no loopback SSH server and SSHFS mount here (scripts/share check)";
        share_ = std::make_unique<ft::Share>(dir_ / "share");
        if (!share_->Ok()) GTEST_SKIP() << "scripts/share could not serve and mount a share here";
        const unsigned seed = std::random_device{}();
        RecordProperty("Seed", static_cast<int>(seed));
        for (int d = 0; d < Dirs; ++d)
            for (int f = 0; f < FilesPerDir; ++f) {
                const std::string rel = "d" + std::to_string(100 + d) + "/f" + std::to_string(1000 + f) + ".txt";
                planted_[rel] = ft::PseudoRandomBytes(FileBytes, seed + static_cast<unsigned>(d * FilesPerDir + f));
                ts::WriteFile(dir_ / ("src/" + rel), planted_[rel]);
            }
    }
    void TearDown() override { share_.reset(); }

    ts::RunResult RunTwinfold() {
        std::vector<std::string> args = {"src/*.*", "share/mnt", "Update2", "/r", "/q", "/w5"};
        for (const auto& j : GetParam().jobs) args.push_back(j);
        return ts::Run(ts::ProgramPath("TWINFOLD_EXE"), args, dir_.Path());
    }

    void EmptyTheShare() {
        for (const auto& e : std::filesystem::directory_iterator(share_->Export())) std::filesystem::remove_all(e.path());
    }

    // The source as planted, and the share holding exactly its files.
    void ExpectTheJobDone(const std::string& round) {
        std::map<std::string, std::uintmax_t> wanted;
        for (const auto& [rel, bytes] : planted_) {
            wanted[rel] = bytes.size();
            EXPECT_TRUE(ts::ReadFile(dir_ / ("src/" + rel)) == bytes) << round << ": the source's " << rel << " changed";
            EXPECT_TRUE(ts::ReadFile(ts::Join(share_->Export(), rel)) == bytes) << round << ": " << rel << " on the share";
        }
        EXPECT_EQ(ft::FilesUnder(share_->Export()), wanted) << round;
        EXPECT_EQ(ft::TemporaryFilesUnder(share_->Export()), std::vector<std::string>()) << round;
    }

    ts::TempDir dir_;
    std::unique_ptr<ft::Share> share_;
    std::map<std::string, std::string> planted_;
};

TEST_P(ShareRideOut, ADropOfASecondAndAHalfEndsZeroWithEveryTargetWholeAndNoTemporaryLeft) {
    const auto start = std::chrono::steady_clock::now();
    const ts::RunResult whole = RunTwinfold();
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    ExpectTheJobDone("without a drop");

    std::mt19937 gen(std::random_device{}());
    int met = 0;
    // Rounds go on past their number while none met its drop: on a loaded
    // machine the first run's time is a poor guess of the next ones', so
    // those rounds drop early.
    for (int round = 0; (round < GetParam().rounds || met == 0) &&
                        std::chrono::steady_clock::now() - start < GetParam().budget;
         ++round) {
        EmptyTheShare();
        const int percent = std::uniform_int_distribution<int>(5, round < GetParam().rounds ? 80 : 25)(gen);
        const auto moment = std::chrono::duration_cast<std::chrono::microseconds>(took) * percent / 100;
        ts::RunResult r;
        std::thread run([&] { r = RunTwinfold(); });
        std::this_thread::sleep_for(moment);
        share_->StopServer();
        std::this_thread::sleep_for(Drop);
        share_->StartServer();
        run.join();
        const std::string name = "round " + std::to_string(round) + " (drop at " + std::to_string(percent) + "%)";
        EXPECT_EQ(r.exitCode, 0) << name << ":\n" << r.output;
        EXPECT_EQ(r.output.find("ERROR: "), std::string::npos) << name << ":\n" << r.output;
        ExpectTheJobDone(name);
        if (r.output.find("Retrying ") != std::string::npos) ++met;
    }
    // A loaded machine may end a run before its drop: then only the rounds
    // that met one tell, and at least one must have.
    EXPECT_GT(met, 0) << "no drop came while a run was going on";
    RecordProperty("RoundsThatMetTheDrop", met);
}

INSTANTIATE_TEST_SUITE_P(Runs, ShareRideOut,
                         ::testing::Values(Mode{"Workers", {}, 5, std::chrono::seconds(50)},
                                           Mode{"OneThread", {"/j1"}, 3, std::chrono::seconds(60)}),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
