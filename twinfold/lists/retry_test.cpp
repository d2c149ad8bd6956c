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
        SetRetryPause([](unsigned) {});
        lt::ListsTest::TearDown();
    }
    // An operation that fails with error, failures times, and then succeeds.
    std::function<plat::Result()> FailingTimes(unsigned failures, unsigned error) {
        return [this, failures, error] {
            ++attempts;
            return attempts > failures ? plat::Result::Done() : plat::Result::Failed(error);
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
        Options().Retries = c.retries;
        waits.clear();
        attempts = 0;
        std::ostringstream out;
        const auto announce = [&out](const std::string& line) { out << line << "\n"; };
        const plat::Result result = WithRetries(FailingTimes(c.failures, c.error), "copy", "a/f.txt", "b/f.txt", announce);
        EXPECT_EQ(static_cast<bool>(result), c.ok);
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_EQ(waits, c.waits);
        std::string lines;
        for (unsigned w : c.waits) lines += "Retrying copy of a/f.txt in " + std::to_string(w) + " s\n";
        EXPECT_EQ(out.str(), lines);
        EXPECT_EQ(result.Error(), c.ok ? 0u : c.error);
    }
}

// Telling whether an error may pass asks the system where the paths lie; a
// path that cannot be reached fails that question with an error of its own,
// which must not take the place of the attempt's.
TEST_F(Retry, TheFailureAnsweredIsTheAttemptsWhateverTheQuestionsAfterIt) {
    ts::TempDir dir;
    Options().Retries = 2;
    for (const unsigned error : {plat::err::GeneralFailure, 1117u, plat::err::AccessDenied}) {
        SCOPED_TRACE(error);
        attempts = 0;
        const plat::Result result = WithRetries(FailingTimes(1, error), "copy", dir / "nodir/f.txt",
                                                dir / "gone/g.txt", [](const std::string&) {});
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Error(), error);
        EXPECT_EQ(attempts, 1u);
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
