/*
 * Drives the retry loop with a scripted operation and a pause that records the seconds asked for
 * instead of sleeping. The table test compares the result, the number of attempts, the waits, the
 * announced lines and the error left behind. The remaining tests check the wait sequence and the
 * choice of errors directly, without the loop.
 */
#include "twinfold/lists/retry.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/error.h"
#include "tests/support/lists_test_support.h"

namespace {

class Retry : public lt::ListsTest {
protected:
    void SetUp() override {
        lt::ListsTest::SetUp();
        SetRetryPause([this](unsigned s) { waits.push_back(s); });
    }
    void TearDown() override {
        // The recorder holds a pointer to this fixture, so it must be replaced before the fixture
        // is destroyed. What stays installed returns at once and does not sleep.
        SetRetryPause([](unsigned) {});
        lt::ListsTest::TearDown();
    }
    // An operation that fails with error, failures times, and then succeeds.
    std::function<bool()> FailingTimes(unsigned failures, unsigned error) {
        // The count lives in the fixture, not in the returned function, so it must be back at 0
        // before each use. With failures at 2, calls 1 and 2 fail and call 3 succeeds.
        return [this, failures, error] {
            ++attempts;
            if (attempts > failures) return true;
            plat::SetError(error);
            return false;
        };
    }
    std::vector<unsigned> waits;
    unsigned attempts = 0;
};

TEST_F(Retry, WaitsDoubleFromOneSecondUpToThirty) {
    const std::vector<unsigned> expected = {1, 2, 4, 8, 16, 30, 30, 30};
    for (unsigned n = 1; n <= expected.size(); ++n) EXPECT_EQ(RetryWait(n), expected[n - 1]) << n;
}

// The first three fields are the input, the rest the expected outcome. There is one wait between
// two attempts, so waits holds one entry fewer than attempts.
struct RetryCase {
    unsigned retries, failures, error;
    bool ok;
    unsigned attempts;
    std::vector<unsigned> waits;
};

TEST_F(Retry, AnErrorThatMayPassIsTriedAgainUpToTheNumberGiven) {
    // Three retries allow four attempts: three failures still end well, four do not. The rows with
    // a final error allow five retries and fail just once, so a wrong retry would succeed and show
    // in the result as well as in the counts.
    const std::vector<RetryCase> cases = {
        {0, 1, 32, false, 1, {}},          // without "/w" nothing is retried
        {3, 0, 32, true, 1, {}},
        {3, 2, 32, true, 3, {1, 2}},        // sharing violation
        {3, 3, 33, true, 4, {1, 2, 4}},     // lock violation
        {3, 4, 32, false, 4, {1, 2, 4}},    // still failing after the last retry
        {2, 1, 53, true, 2, {1}},           // the network path went away
        {2, 1, 59, true, 2, {1}},
        {2, 1, 64, true, 2, {1}},
        {2, 1, 121, true, 2, {1}},
        {5, 1, 2, false, 1, {}},            // no such file
        {5, 1, 3, false, 1, {}},            // no such directory
        {5, 1, 5, false, 1, {}},            // access denied
        {5, 1, 112, false, 1, {}},          // the disk is full
        {5, 1, 80, false, 1, {}},           // the name is taken
    };
    for (const RetryCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "/w" << c.retries << ", error " << c.error << " " << c.failures
                                          << " times");
        // WithRetries reads the option once on entry, so it has to be set before the call.
        Options().Retries = c.retries;
        waits.clear();
        attempts = 0;
        std::ostringstream out;
        const auto announce = [&out](const std::string& line) { out << line << "\n"; };
        EXPECT_EQ(WithRetries(FailingTimes(c.failures, c.error), "copy", "a/f.txt", "b/f.txt", announce), c.ok);
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_EQ(waits, c.waits);
        std::string lines;
        // The line names the first path only, even for a copy with two.
        for (unsigned w : c.waits) lines += "Retrying copy of a/f.txt in " + std::to_string(w) + " s\n";
        EXPECT_EQ(out.str(), lines);
        if (!c.ok) {
            // Checked on failure alone, since a success promises nothing about the last error.
            EXPECT_EQ(plat::LastError(), c.error);
        }
    }
}

TEST_F(Retry, AnIoErrorMayPassOnlyOnANetworkShare) {
    ts::TempDir dir;
    // The scratch directory is on a local disk here.
    EXPECT_FALSE(ErrorMayPass(plat::err::GeneralFailure, dir / "f.txt", dir / "g.txt"));
    EXPECT_FALSE(ErrorMayPass(1117, dir / "f.txt", {}));
    // A sharing violation may pass on a local disk too: the paths are not looked at for it.
    EXPECT_TRUE(ErrorMayPass(plat::err::SharingViolation, dir / "f.txt", {}));
    EXPECT_FALSE(ErrorMayPass(plat::err::AccessDenied, dir / "f.txt", {}));
}

}  // namespace
