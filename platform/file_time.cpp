/*
 * Converts Unix times and UTC calendar times to the 100-nanosecond count. Calendar times become
 * days, then Unix seconds, and go through FileTimeFromUnix, which alone applies the 1601 offset
 * and the limits.
 */
#include "platform/file_time.h"

#include <limits>

namespace plat {

namespace {

constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;

// Days from 1970-01-01 to a date of the Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years start in March here, which puts the leap day last. January 1970 thus counts as month
    // 10 of 1969, and 1970-01-01 comes out as 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    // Rounds down for negative years as well: year -1 is in era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

FileTime FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds) {
    // One second short of the limit, leaving room for the fraction added below.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max() / TicksPerSecond - kSecondsFrom1601To1970 - 1;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min() / TicksPerSecond - kSecondsFrom1601To1970 + 1;
    if (seconds > kMax) return FileTime{std::numeric_limits<std::int64_t>::max()};
    if (seconds < kMin) return FileTime{std::numeric_limits<std::int64_t>::min()};
    return FileTime{(seconds + kSecondsFrom1601To1970) * TicksPerSecond + nanoseconds / 100};
}

FileTime FileTimeFromUtc(const CivilTime& t) {
    const std::int64_t days = DaysFromCivil(t.year, t.month, t.day);
    return FileTimeFromUnix(days * 86400 + t.hour * 3600 + t.minute * 60 + t.second, 0);
}

}  // namespace plat
