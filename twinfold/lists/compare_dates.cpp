#include "twinfold/lists/compare_dates.h"

namespace {

// Whether later lies more than the tolerance after earlier; the difference is
// taken without sign, so that times at either end of the line do not overflow.
bool FarAfter(std::int64_t later, std::int64_t earlier) {
    constexpr auto tolerance = static_cast<std::uint64_t>(DateTolerance * plat::TicksPerSecond);
    return later > earlier && static_cast<std::uint64_t>(later) - static_cast<std::uint64_t>(earlier) > tolerance;
}

}  // namespace

int CompareDates(const FileInf& a, const FileInf& b) {
    if (FarAfter(b.LastWrite.ticks, a.LastWrite.ticks)) return 1;
    if (FarAfter(a.LastWrite.ticks, b.LastWrite.ticks)) return -1;
    return 0;
}
