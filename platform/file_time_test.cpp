/*
 * Checks the conversions against known Unix seconds, then the order of times and the two ends of
 * the range.
 */
#include "platform/file_time.h"

#include <gtest/gtest.h>

namespace {

TEST(FileTime, CountsTenthsOfMicrosecondsSince1601InUtc) {
    const struct {
        plat::CivilTime utc;
        std::int64_t unixSeconds;
    } cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{1601, 1, 1, 0, 0, 0}, -11644473600},
        {{1965, 7, 1, 12, 0, 0}, -142084800},
        {{1975, 1, 1, 0, 0, 0}, 157766400},
        {{2000, 2, 29, 23, 59, 59}, 951868799},
        {{2023, 11, 5, 5, 50, 0}, 1699163400},
        {{2200, 1, 1, 0, 0, 0}, 7258118400},
        {{2300, 12, 31, 23, 59, 58}, 10445327998},
    };
    for (const auto& c : cases) {
        // Names the year in a failure message, as the checks in the loop look alike for every
        // case.
        SCOPED_TRACE(c.utc.year);
        const plat::FileTime t = plat::FileTimeFromUtc(c.utc);
        EXPECT_EQ(t, plat::FileTimeFromUnix(c.unixSeconds, 0));
        // Works out the count without the library, so an error shared by both conversions would
        // still show.
        EXPECT_EQ(t.ticks, (c.unixSeconds + 11644473600) * plat::TicksPerSecond);
    }
}

TEST(FileTime, KeepsTheOrderOfEveryInstantWithItsFraction) {
    // Listed in rising order. The second entry is the last instant before 1970, as fractions count
    // forward from the second, and INT64_MAX / 2 seconds is already past the range and held at its
    // end.
    const plat::FileTime times[] = {
        plat::FileTimeFromUnix(-200000000, 0),  plat::FileTimeFromUnix(-1, 999999999),
        plat::FileTimeFromUnix(0, 0),           plat::FileTimeFromUnix(0, 100),
        plat::FileTimeFromUnix(1699163400, 0),  plat::FileTimeFromUnix(1699163400, 500000000),
        plat::FileTimeFromUnix(10445327998, 0), plat::FileTimeFromUnix(INT64_MAX / 2, 0),
    };
    for (std::size_t i = 1; i < std::size(times); ++i) EXPECT_LT(times[i - 1], times[i]) << i;
    EXPECT_EQ(plat::FileTimeFromUnix(INT64_MAX, 0).ticks, INT64_MAX);
    EXPECT_EQ(plat::FileTimeFromUnix(INT64_MIN, 0).ticks, INT64_MIN);
}

}  // namespace
