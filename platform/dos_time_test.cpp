/*
 * Packs each time of a table, compares both words, and unpacks them again to see what survives.
 */
#include "platform/dos_time.h"

#include <gtest/gtest.h>

namespace {

struct DosCase {
    plat::CivilTime civil;
    std::uint16_t date, time;
    plat::CivilTime unpacked;  // what the words give back (2-second steps, clamped)
};

// 0xFF9F holds year 127, month 12 and day 31; 0xBF7D holds 23:59 and 29 steps, or 58 seconds. In
// the 2024 row 31 seconds halve to 15 and come back as 30.
const DosCase kCases[] = {
    {{1980, 1, 1, 0, 0, 0}, 0x0021, 0x0000, {1980, 1, 1, 0, 0, 0}},
    {{2024, 2, 29, 13, 45, 31}, static_cast<std::uint16_t>((44 << 9) | (2 << 5) | 29),
     static_cast<std::uint16_t>((13 << 11) | (45 << 5) | 15), {2024, 2, 29, 13, 45, 30}},
    {{2107, 12, 31, 23, 59, 59}, 0xFF9F, 0xBF7D, {2107, 12, 31, 23, 59, 58}},
    {{1979, 12, 31, 23, 59, 59}, 0x0021, 0x0000, {1980, 1, 1, 0, 0, 0}},
    {{1970, 6, 15, 12, 0, 0}, 0x0021, 0x0000, {1980, 1, 1, 0, 0, 0}},
    {{2108, 1, 1, 0, 0, 0}, 0xFF9F, 0xBF7D, {2107, 12, 31, 23, 59, 58}},
    {{2200, 7, 4, 10, 11, 12}, 0xFF9F, 0xBF7D, {2107, 12, 31, 23, 59, 58}},
};

TEST(DosDateTime, PacksTwoSecondStepsAndClampsTo1980Through2107) {
    for (const DosCase& c : kCases) {
        SCOPED_TRACE(c.civil.year);
        const plat::DosDateTime d = plat::PackDosDateTime(c.civil);
        EXPECT_EQ(d.date, c.date);
        EXPECT_EQ(d.time, c.time);
        const plat::CivilTime u = plat::UnpackDosDateTime(d);
        EXPECT_EQ(u.year, c.unpacked.year);
        EXPECT_EQ(u.month, c.unpacked.month);
        EXPECT_EQ(u.day, c.unpacked.day);
        EXPECT_EQ(u.hour, c.unpacked.hour);
        EXPECT_EQ(u.minute, c.unpacked.minute);
        EXPECT_EQ(u.second, c.unpacked.second);
    }
}

TEST(DosDateTime, LaterTimesGiveGreaterWords) {
    const plat::DosDateTime a = plat::PackDosDateTime({2001, 9, 30, 23, 59, 58});
    const plat::DosDateTime b = plat::PackDosDateTime({2001, 10, 1, 0, 0, 0});
    // The date word has to be compared before the time word: October 1 has the greater date but,
    // at midnight, the smaller time.
    EXPECT_LT(a.date, b.date);
    EXPECT_GT(a.time, b.time);
}

}  // namespace
