#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "tests/support/conditions.h"
#include "tests/support/lists_test_support.h"
#include "tests/support/run_parts.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/work_pool.h"
#include "twinfold/lists/compare_ahead.h"
#include "twinfold/lists/dir_touches.h"
#include "twinfold/lists/file_list.h"
#include "twinfold/lists/mark.h"

namespace {

constexpr int kPairs = 24;

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// Two directories of kPairs same-named files of one size, every third pair
// differing in a byte.
class CompareAheadTest : public lt::ListsTest {
protected:
    void SetUp() override {
        lt::ListsTest::SetUp();
        if (ts::IsWindowsBuild()) GTEST_SKIP() << "nothing is compared ahead where open files refuse a rename";
        StartWorkers(4);
        CompareAheadFor([](const FileInf& a, const FileInf& b) { return ComparesBytes(ByteMatches, a, b); });
        ts::MakeDirs(dir_ / "L");
        ts::MakeDirs(dir_ / "R");
        for (int i = 0; i < kPairs; ++i) {
            const std::string name = "f" + std::to_string(i) + ".dat";
            ts::WriteFile(dir_ / ("L/" + name), "contents");
            ts::WriteFile(dir_ / ("R/" + name), i % 3 == 0 ? "Contents" : "contents");
        }
    }
    void TearDown() override {
        SettleJobs();
        CompareAheadFor({});
        StopWorkers();
        lt::ListsTest::TearDown();
    }
    // The lists as a worker reads a pair ahead, and its comparisons made
    // (between, what the files hold may change).
    void ReadAhead(std::uint64_t clock, const std::function<void()>& between = [] {}) {
        left_ = std::make_unique<Disk_FileList>(dir_ / "L");
        right_ = std::make_unique<Disk_FileList>(dir_ / "R");
        between();
        const ComparedAheadCounts before = CountComparedAhead();
        StartComparesAhead(*left_, *right_, clock);
        while (CountComparedAhead().made < before.made + kPairs) std::this_thread::yield();
    }
    int Marked(const FileList& list) const {
        int n = 0;
        for (const FileInf& f : list.Files) n += f.Marked;
        return n;
    }

    ts::RunParts parts_;
    DirTouches touches_;
    Installed<DirTouches> touchesDoor_{touches_};
    ComparisonsAhead ahead_;
    Installed<ComparisonsAhead> aheadDoor_{ahead_};
    ts::TempDir dir_;
    std::unique_ptr<FileList> left_, right_;
};

TEST_F(CompareAheadTest, MarksTakeTheComparisonsMadeAheadOnceInTheOrderOfThePairs) {
    ReadAhead(TouchClock());
    const ComparedAheadCounts before = CountComparedAhead();
    lt::CoutCapture out;
    left_->Mark(ByteMatches, *right_, PartnerToo::Yes);
    EXPECT_EQ(CountComparedAhead().taken, before.taken + kPairs);
    EXPECT_EQ(Marked(*left_), kPairs - kPairs / 3);
    EXPECT_EQ(Marked(*right_), kPairs - kPairs / 3);
    std::string expected;
    for (const FileInf& f : left_->Files)
        expected += "Comparing file " + left_->MyPath + f.Name + " with " + right_->MyPath + f.Name + "\n";
    EXPECT_EQ(out.Text(), expected);
    // A second marker compares the pairs again, in its turn.
    left_->Mark(ByteMismatches, *right_, PartnerToo::Yes);
    EXPECT_EQ(CountComparedAhead().taken, before.taken + kPairs);
    EXPECT_EQ(Count(out.Text(), "Comparing file "), 2 * kPairs);
}

// A directory that the run touched after the pair was asked for may hold
// other files by now: its comparisons are made again, and see what is there.
TEST_F(CompareAheadTest, ADirectoryTouchedSinceThePairWasAskedForIsComparedAgain) {
    const std::uint64_t clock = TouchClock();
    ReadAhead(clock);
    for (int i = 0; i < kPairs; ++i) ts::WriteFile(dir_ / ("R/f" + std::to_string(i) + ".dat"), "Contents");
    NoteTouched(right_->MyPath);
    const ComparedAheadCounts before = CountComparedAhead();
    lt::CoutCapture out;
    left_->Mark(ByteMatches, *right_, PartnerToo::Yes);
    EXPECT_EQ(CountComparedAhead().taken, before.taken);
    EXPECT_EQ(Marked(*left_), 0);
    EXPECT_EQ(Count(out.Text(), "Comparing file "), kPairs);
}

// What could not be read ahead is read again in its turn: only then is it
// what the run would have read.
TEST_F(CompareAheadTest, AFileUnreadableAheadIsReadAgainInItsTurn) {
    const std::string file = dir_ / "R/f1.dat";
    ReadAhead(TouchClock(), [&] { ts::WriteFile(file, "con"); });
    ts::WriteFile(file, "contents");
    lt::CoutCapture out;
    left_->Mark(ByteMatches, *right_, PartnerToo::Yes);
    EXPECT_EQ(Count(out.Text(), "Could not read"), 0) << out.Text();
    EXPECT_EQ(Marked(*left_), kPairs - kPairs / 3);
}

}  // namespace
