// Packed DOS date and time words (2-second resolution), as directory searches
// report last-write times.
//   time word: bits 0-4 seconds/2, bits 5-10 minutes, bits 11-15 hours
//   date word: bits 0-4 day, bits 5-8 month, bits 9-15 years since 1980
// Packing clamps the year to 1980..2107: earlier times become 1980-01-01
// 00:00:00, later ones 2107-12-31 23:59:58.
#pragma once
#include <cstdint>

namespace plat {

struct CivilTime {
    int year, month, day, hour, minute, second;
};

struct DosDateTime {
    std::uint16_t date = 0;
    std::uint16_t time = 0;
};

DosDateTime PackDosDateTime(const CivilTime& t);
CivilTime UnpackDosDateTime(DosDateTime d);

}  // namespace plat
