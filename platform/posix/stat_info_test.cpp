#include "platform/posix/stat_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>

namespace {

plat::DosDateTime ByLibrary(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return plat::PackDosDateTime(
        {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec});
}

// The cached conversion must give the library's answer in zones with summer
// time, half and quarter hours, and across the changes of offset.
TEST(DosTimeOf, GivesTheLocalTimeOfTheLibraryInEveryZone) {
    const char* saved = std::getenv("TZ");
    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata",
                             "Asia/Kathmandu", "Australia/Lord_Howe", "Pacific/Chatham"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        std::mt19937_64 random(7);
        std::uniform_int_distribution<std::time_t> when(315532800, 4102444800);  // 1980..2100
        for (int i = 0; i < 20000; ++i) {
            struct stat st {};
            // Every tenth time lies within a day of a spring change in the
            // northern or southern half of the world.
            st.st_mtime = i % 10 ? when(random) : 1711846800 + (i % 2 ? 1 : -1) * (i * 37 % 86400);
            const plat::DosDateTime got = plat::posix::DosTimeOf(st);
            const plat::DosDateTime want = ByLibrary(st.st_mtime);
            ASSERT_EQ(got.date, want.date) << st.st_mtime;
            ASSERT_EQ(got.time, want.time) << st.st_mtime;
        }
    }
    if (saved) setenv("TZ", saved, 1); else unsetenv("TZ");
    tzset();
}

}  // namespace
