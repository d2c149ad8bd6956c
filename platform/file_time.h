// Last-write times on one time line: 100-nanosecond steps since 1601-01-01
// 00:00:00 UTC, the count Windows keeps. POSIX times (seconds and
// nanoseconds since 1970, negative before it) convert to it in order, so
// the hour repeated when summer time ends, and years before 1980 or after
// 2107, keep their places; no local time and no packed DOS words are
// involved in comparing two times.
#pragma once
#include <compare>
#include <cstdint>

namespace plat {

struct FileTime {
    std::int64_t ticks = 0;
    friend auto operator<=>(const FileTime&, const FileTime&) = default;
};

constexpr std::int64_t TicksPerSecond = 10'000'000;

// From seconds and nanoseconds since 1970-01-01 00:00:00 UTC; a time beyond
// the range of the count is held at its end.
FileTime FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds);

struct CivilTime {
    int year, month, day, hour, minute, second;
};
// A calendar time in UTC (Gregorian, also before 1582).
FileTime FileTimeFromUtc(const CivilTime& t);

}  // namespace plat
