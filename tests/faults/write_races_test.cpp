// Files that change while Twinfold works on them: a target name taken after
// the lists were read, a partner rewritten meanwhile, and a source appended
// to while it is copied (a large file and a writer in the test). Twinfold
// never replaces what it did not list and never keeps or deletes on the
// strength of a copy of a moving source.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/faults/fault_runner.h"
#include "tests/faults/trees.h"
#include "tests/support/conditions.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace {

using ft::Lines;

using ft::HaltHeader;

std::string CopyError(const std::string& source) {
    return Lines({"ERROR: Unable to copy file " + source}) + "\a" + Lines({HaltHeader, "  Copy error."});
}

struct RaceCase {
    const char* name;
    std::vector<std::string> args;  // after the side texts
    bool partnered;                 // tgt/a.txt was there, older, when the lists were read
};

TEST(WriteRaces, ATargetNameTakenOrRewrittenAfterListingIsNeverReplaced) {
    if (!ft::CanAnswerLater()) GTEST_SKIP() << "no way to answer a question later here";
    const std::vector<RaceCase> cases = {
        {"a new name taken", {"Copy1", "All1", "/c"}, false},
        {"a new name taken, update", {"Update2", "/c"}, false},
        {"a partner rewritten", {"Update2", "/c"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ts::TempDir d;
        ts::WriteFile(d / "src/a.txt", "copied");
        ts::SetTime(d / "src/a.txt", 2022, 1, 1, 0, 0, 0);
        ts::MakeDirs(d / "tgt");
        if (c.partnered) {
            ts::WriteFile(d / "tgt/a.txt", "old");
            ts::SetTime(d / "tgt/a.txt", 2020, 1, 1, 0, 0, 0);
        }
        std::vector<std::string> args = {"src/", "tgt"};
        args.insert(args.end(), c.args.begin(), c.args.end());

        ft::Conversation run(ts::ProgramPath("TWINFOLD_EXE"), args, d.Path());
        ASSERT_TRUE(run.WaitFor("Copy file src/a.txt? "));
        ts::WriteFile(d / "tgt/a.txt", "another program's work");
        run.Send("y\n");
        const ft::Outcome r = run.Finish();

        EXPECT_EQ(r.output, "Copy file src/a.txt? " + Lines({"Copying src/a.txt to tgt/a.txt"}) +
                                CopyError("src/a.txt"));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(ts::ReadFile(d / "tgt/a.txt"), "another program's work");
        EXPECT_EQ(ts::ReadFile(d / "src/a.txt"), "copied");
        EXPECT_EQ(ft::TemporaryFilesUnder(d / "tgt"), std::vector<std::string>{});
    }
}

// Appends lines to path until stopped.
class Writer {
public:
    explicit Writer(const std::string& path)
        : thread_([this, path] {
              std::ofstream out(path, std::ios::binary | std::ios::app);
              while (!stop_) out << "appended while copied\n" << std::flush;
          }) {}
    ~Writer() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

const std::string kBig(64 << 20, 'b');

TEST(WriteRaces, ASourceAppendedToWhileCopiedIsNotKept) {
    if (!ft::CanAnswerLater()) GTEST_SKIP() << "no concurrent writer here";
    ts::TempDir d;
    ft::Outcome r;
    // A loaded machine may leave the writer no turn while the copy runs: a
    // run that copied is tried again on a fresh file, up to three times. A
    // program that never sees the change copies every time and fails.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::filesystem::remove_all(d / "tgt");
        ts::WriteFile(d / "src/big.log", kBig);
        ts::MakeDirs(d / "tgt");
        Writer writer(d / "src/big.log");
        while (std::filesystem::file_size(d / "src/big.log") == kBig.size()) std::this_thread::yield();
        r = ft::RunLimited(ts::ProgramPath("TWINFOLD_EXE"), {"src/", "tgt", "Update2"}, d.Path());
        if (r.exitCode != 0) break;
    }
    EXPECT_EQ(r.output, Lines({"Copying src/big.log to tgt/big.log"}) + CopyError("src/big.log"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(ts::Exists(d / "tgt/big.log"));
    EXPECT_EQ(ft::TemporaryFilesUnder(d / "tgt"), std::vector<std::string>{});
    EXPECT_EQ(ts::ReadFile(d / "src/big.log").compare(0, kBig.size(), kBig), 0);

    // Once the writer is done, the next run copies it whole.
    r = ft::RunLimited(ts::ProgramPath("TWINFOLD_EXE"), {"src/", "tgt", "Update2"}, d.Path());
    EXPECT_EQ(r.output, Lines({"Copying src/big.log to tgt/big.log"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(ts::ReadFile(d / "tgt/big.log") == ts::ReadFile(d / "src/big.log"));
}

// A move to another file system is a copy and a delete: the source goes only
// once the copy is on disk and the source did not change.
TEST(WriteRaces, AMoveToAnotherFileSystemDeletesOnlyAnUnchangedSource) {
    ts::TempDir d;
    const std::string other = ts::OtherFileSystemThan(d.Path());
    if (other.empty()) GTEST_SKIP() << "no second file system here";
    // Named after the whole scratch path: the two passes of a case run at once.
    const std::string tgt = other + "/twinfold-move-" + std::to_string(std::hash<std::string>{}(d.Path()));
    std::filesystem::remove_all(tgt);
    ts::MakeDirs(tgt);
    ts::WriteFile(d / "src/quiet.txt", "moved whole");
    auto r = ft::RunLimited(ts::ProgramPath("TWINFOLD_EXE"), {"src/", tgt, "Move1", "All1"}, d.Path());
    EXPECT_EQ(r.output, Lines({"Moving src/quiet.txt to " + tgt + "/quiet.txt"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(ts::Exists(d / "src/quiet.txt"));
    EXPECT_EQ(ts::ReadFile(tgt + "/quiet.txt"), "moved whole");

    ts::WriteFile(d / "src/big.log", kBig);
    {
        Writer writer(d / "src/big.log");
        r = ft::RunLimited(ts::ProgramPath("TWINFOLD_EXE"), {"src/", tgt, "Move1", "All1"}, d.Path());
    }
    EXPECT_EQ(r.output, Lines({"Moving src/big.log to " + tgt + "/big.log", HaltHeader,
                               "  Error Moveing file src/big.log"}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(ts::ReadFile(d / "src/big.log").compare(0, kBig.size(), kBig), 0);
    EXPECT_FALSE(ts::Exists(tgt + "/big.log"));
    EXPECT_EQ(ft::TemporaryFilesUnder(tgt), std::vector<std::string>{});
    std::filesystem::remove_all(tgt);
}

}  // namespace
