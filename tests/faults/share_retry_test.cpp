// "/w" rides out a short drop of a network share: side 2 is an SSHFS mount
// through an SSH server of the test's own (scripts/share). Once the listing
// is done and copies to the share are writing (a temporary of theirs grows
// in the shared folder), the server is stopped and started again a moment
// later. The copies that met the drop fail with an I/O error and are tried
// again until the share is back: the run announces its retries, says no
// ERROR, ends with 0, every file is whole on the share and at the source,
// and no temporary of a failed attempt is left on the share.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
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

// Large enough that the copies write for a good part of a second.
constexpr int Files = 8;
constexpr std::size_t FileSize = 16u << 20;
constexpr auto Down = 1500ms;
// A loaded machine may end the copies before the drop comes: then another round.
constexpr int Rounds = 3;

std::string Name(int i) { return "f" + std::to_string(i) + ".bin"; }
std::string Contents(int i) { return ft::PseudoRandomBytes(FileSize, 1000u + static_cast<unsigned>(i)); }

// Whether a copy's temporary in dir has data in it: a copy is writing.
bool ACopyIsWriting(const std::string& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sizeError;
        if (it->path().filename().string().rfind(".~tf", 0) == 0 && fs::file_size(it->path(), sizeError) > 0 &&
            !sizeError)
            return true;
    }
    return false;
}

// Every line is a file's "Copying" line or a retry of the copy just named,
// each file copied once; answers how many retries there were.
int RetriesIn(const std::string& output) {
    const std::regex copying("Copying local/(f[0-9]+\\.bin) to share/mnt/(f[0-9]+\\.bin)");
    const std::regex retrying("Retrying copy of local/(f[0-9]+\\.bin) in ([0-9]+) s");
    std::map<std::string, int> copied;
    std::string current;
    int retries = 0, wait = 0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::smatch m;
        if (std::regex_match(line, m, copying) && m[1] == m[2]) {
            current = m[1];
            ++copied[current];
            wait = 1;
        } else if (std::regex_match(line, m, retrying) && m[1] == current && std::stoi(m[2]) == wait) {
            ++retries;
            wait *= 2;
        } else {
            ADD_FAILURE() << "unexpected line: " << line;
        }
    }
    EXPECT_EQ(copied.size(), static_cast<std::size_t>(Files)) << output;
    for (const auto& [name, times] : copied) EXPECT_EQ(times, 1) << name;
    return retries;
}

class ShareRetry : public ::testing::TestWithParam<std::vector<std::string>> {
protected:
    void SetUp() override {
        if (!ts::CanServeAShare()) GTEST_SKIP() << "no loopback SSH server and SSHFS mount here (scripts/share check)";
        share_ = std::make_unique<ft::Share>(dir_ / "share");
        if (!share_->Ok()) GTEST_SKIP() << "scripts/share could not serve and mount a share here";
        for (int i = 0; i < Files; ++i) ts::WriteFile(dir_ / ("local/" + Name(i)), Contents(i));
    }
    void TearDown() override { share_.reset(); }

    // One run into an empty shared folder, with the server stopped for a
    // while as soon as a copy writes.
    ts::RunResult RunWithADrop() {
        for (const auto& e : fs::directory_iterator(share_->Export())) fs::remove_all(e.path());
        std::vector<std::string> args = {"local/", "share/mnt"};
        args.insert(args.end(), GetParam().begin(), GetParam().end());
        ts::RunResult r;
        std::atomic<bool> ended{false};
        std::thread run([&] {
            r = ts::Run(ts::ProgramPath("TWINFOLD_EXE"), args, dir_.Path());
            ended = true;
        });
        while (!ended && !ACopyIsWriting(share_->Export())) std::this_thread::sleep_for(1ms);
        if (!ended) {
            share_->StopServer();
            std::this_thread::sleep_for(Down);
            share_->StartServer();
        }
        run.join();
        return r;
    }

    void ExpectEveryFileWholeOnBothSides() {
        for (int i = 0; i < Files; ++i) {
            const std::string wanted = Contents(i);
            EXPECT_TRUE(ts::ReadFile(dir_ / ("local/" + Name(i))) == wanted) << "the source " << Name(i) << " changed";
            EXPECT_TRUE(ts::ReadFile(ts::Join(share_->Export(), Name(i))) == wanted)
                << Name(i) << " is not whole on the share";
        }
        EXPECT_EQ(ft::FilesUnder(share_->Export()).size(), static_cast<std::size_t>(Files));
        EXPECT_EQ(ft::TemporaryFilesUnder(share_->Export()), std::vector<std::string>{}) << "temporaries left on the share";
    }

    ts::TempDir dir_;
    std::unique_ptr<ft::Share> share_;
};

TEST_P(ShareRetry, ADropOfASecondOrTwoIsRiddenOut) {
    for (int round = 0; round < Rounds; ++round) {
        const ts::RunResult r = RunWithADrop();
        const bool met = r.exitCode != 0 || r.output.find("Retrying copy of ") != std::string::npos ||
                         r.output.find("ERROR") != std::string::npos;
        // The copies all ended before the server stopped.
        if (!met) {
            ExpectEveryFileWholeOnBothSides();
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << "round " << round << ":\n" << r.output;
        EXPECT_EQ(r.output.find("ERROR"), std::string::npos) << r.output;
        EXPECT_GT(RetriesIn(r.output), 0) << r.output;
        ExpectEveryFileWholeOnBothSides();
        RecordProperty("RoundsBeforeTheDropLanded", round);
        return;
    }
    GTEST_SKIP() << "the copies ended before the share dropped, " << Rounds << " times";
}

INSTANTIATE_TEST_SUITE_P(Runs, ShareRetry,
                         ::testing::Values(std::vector<std::string>{"Update2", "/r", "/w5"},
                                           std::vector<std::string>{"Update2", "/r", "/w5", "/j1"}),
                         [](const ::testing::TestParamInfo<std::vector<std::string>>& info) {
                             return std::string(info.param.size() == 3 ? "ManyWorkers" : "OneThread");
                         });

}  // namespace
