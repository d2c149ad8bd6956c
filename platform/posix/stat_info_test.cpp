#include "platform/posix/stat_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// The time of a file is the instant it has, in every zone: the hour repeated
// when summer time ends keeps its order, and so do years far from 1980.
TEST(LastWriteOf, GivesTheSameInstantInEveryZoneWithItsFraction) {
    const char* saved = std::getenv("TZ");
    const struct {
        std::time_t seconds;
        long nanoseconds;
    } times[] = {
        {-142084800, 0},          // 1965
        {157766400, 0},           // 1975
        {1699163400, 0},          // 01:50 New York, summer time
        {1699163400, 250000000},  // a quarter second later
        {1699164600, 0},          // 01:10 New York, twenty minutes later
        {10445327998, 0},         // 2300
    };
    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Kathmandu"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        plat::FileTime before{INT64_MIN};
        for (const auto& t : times) {
            struct stat st {};
            st.st_mtim.tv_sec = t.seconds;
            st.st_mtim.tv_nsec = t.nanoseconds;
            const plat::FileTime got = plat::posix::LastWriteOf(st);
            EXPECT_EQ(got, plat::FileTimeFromUnix(t.seconds, t.nanoseconds));
            EXPECT_LT(before, got) << t.seconds;
            before = got;
        }
    }
    if (saved) setenv("TZ", saved, 1); else unsetenv("TZ");
    tzset();
}

}  // namespace
