// The walk's seam to the read-ahead, with an engine and its workers: a list
// read ahead is taken only while nothing the run did could have changed it,
// and the pairs the walk leaves out are not kept for it.
#include "twinfold/command/read_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/fixture.h"
#include "tests/support/lists_test_support.h"
#include "twinfold/command/engine.h"
#include "twinfold/lists/dir_touches.h"
#include "twinfold/lists/file_list.h"

namespace {

class ReadAheadSeam : public lt::ListsTest {
protected:
    void SetUp() override {
        lt::ListsTest::SetUp();
        for (const char* side : {"L", "R"})
            for (const char* sub : {"a", "b", "c"}) ts::WriteFile(dir_ / (std::string(side) + "/" + sub + "/f.dat"), "f");
        engine_.Start(4, {});
    }
    // A pair left to the workers may still be read: the options it reads
    // are reset only once they have stopped.
    void TearDown() override {
        engine_.End();
        lt::ListsTest::TearDown();
    }
    std::string Dir(const char* side) const { return dir_ / side + ts::Sep(); }
    // A walk over the subdirectory pairs a, b and c of L and R.
    std::unique_ptr<ChildWalk> Walk() const {
        auto walk = std::make_unique<ChildWalk>(Dir("L"), Dir("R"), "*.*", 1, ChildWalk::Scan::First);
        for (const char* sub : {"a", "b", "c"}) walk->Add(sub, sub);
        return walk;
    }
    // Lists taken that had been asked for: read ahead, or taken back.
    static std::uint64_t Asked() {
        const ReadAheadCounts c = CountReadAhead();
        return c.hits + c.misses;
    }
    static bool Holds(const FileList& list, const std::string& name) { return list.FindName(name) >= 0; }

    ts::TempDir dir_;
    RunEngine engine_;
};

TEST_F(ReadAheadSeam, APairLookedAtIsTakenAsReadAhead) {
    const auto walk = Walk();
    walk->Look(0);
    const ChildWalk::Step step = walk->StepInto(0);
    const PairLists lists = TakePairLists(walk->At(0).t1, walk->At(0).t2);
    // Each side was asked for (one a worker had not begun is read here).
    EXPECT_EQ(Asked(), 2u);
    EXPECT_TRUE(Holds(*lists.list1, "f.dat"));
    EXPECT_TRUE(Holds(*lists.list2, "f.dat"));
}

// Whether or not a worker had read it before the change, the list taken
// holds the file that the run wrote after asking.
TEST_F(ReadAheadSeam, AListWhoseDirectoryTheRunTouchedSinceIsReadAgain) {
    const auto walk = Walk();
    walk->Look(0);
    // Mostly the workers have read the pair by then.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ts::WriteFile(dir_ / "R/a/new.dat", "n");
    NoteTouched(Dir("R") + "a" + ts::Sep());
    const PairLists lists = TakePairLists(walk->At(0).t1, walk->At(0).t2);
    EXPECT_TRUE(Holds(*lists.list2, "new.dat"));
    EXPECT_GE(CountReadAhead().misses, 1u);
}

TEST_F(ReadAheadSeam, APairSkippedIsNotKeptForTheWalk) {
    const auto walk = Walk();
    walk->Look(0);
    walk->Skip(1);
    const std::uint64_t before = Asked();
    const PairLists lists = TakePairLists(walk->At(1).t1, walk->At(1).t2);
    // Only the side asked for as the pair is taken.
    EXPECT_EQ(Asked(), before + 1);
    EXPECT_TRUE(Holds(*lists.list1, "f.dat"));
}

// What was asked below a walk's directories and not taken is forgotten when
// the walk ends.
TEST_F(ReadAheadSeam, AWalkThatEndsForgetsWhatItsPairsDidNotTake) {
    PairTexts last;
    {
        const auto walk = Walk();
        walk->Look(0);
        last = walk->At(2);
    }
    const std::uint64_t before = Asked();
    TakePairLists(last.t1, last.t2);
    EXPECT_EQ(Asked(), before + 1);
}

}  // namespace
