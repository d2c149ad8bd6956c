/*
 * Packs a civil time into two 16-bit words and back, halving the seconds and doubling them again.
 */
#include "platform/dos_time.h"

namespace plat {

DosDateTime PackDosDateTime(const CivilTime& t) {
    CivilTime c = t;
    if (c.year < 1980) c = {1980, 1, 1, 0, 0, 0};
    if (c.year > 2107) c = {2107, 12, 31, 23, 59, 58};
    DosDateTime d;
    // 2024-02-29 gives (44 << 9) | (2 << 5) | 29, which is 0x585D.
    d.date = static_cast<std::uint16_t>(((c.year - 1980) << 9) | (c.month << 5) | c.day);
    d.time = static_cast<std::uint16_t>((c.hour << 11) | (c.minute << 5) | (c.second / 2));
    return d;
}

CivilTime UnpackDosDateTime(DosDateTime d) {
    CivilTime c;
    c.year = 1980 + (d.date >> 9);
    c.month = (d.date >> 5) & 0x0F;
    c.day = d.date & 0x1F;
    c.hour = d.time >> 11;
    c.minute = (d.time >> 5) & 0x3F;
    c.second = (d.time & 0x1F) * 2;
    return c;
}

}  // namespace plat
