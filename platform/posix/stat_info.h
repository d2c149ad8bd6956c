// POSIX only: Windows attributes and DOS times from struct stat.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <ctime>
#include <string_view>

#include "platform/dir_search.h"
#include "platform/dos_time.h"

namespace plat::posix {

inline unsigned AttributesOf(const struct stat& st, std::string_view name) {
    unsigned a = 0;
    if (!(st.st_mode & S_IWUSR)) a |= AttrReadOnly;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= AttrHidden;
    if (S_ISDIR(st.st_mode)) a |= AttrDirectory;
    else if (S_ISREG(st.st_mode)) a |= AttrArchive;
    else a |= AttrSystem;
    return a;
}

// Local time of a last-write time. Every offset from UTC in use is a multiple
// of fifteen minutes and changes only on a quarter hour, so the local time of
// one quarter hour's start serves every second of it: a small cache of those
// saves a library call per file.
inline DosDateTime DosTimeOf(const struct stat& st) {
    constexpr std::time_t kSlot = 900;
    struct Slot {
        std::time_t start = -1;
        std::tm tm{};
        bool valid = false;
    };
    thread_local Slot cache[64];
    const std::time_t t = st.st_mtime;
    const std::time_t start = t - ((t % kSlot) + kSlot) % kSlot;
    Slot& slot = cache[static_cast<std::size_t>(start / kSlot) & 63];
    if (slot.start != start) {
        slot.start = start;
        // A zone of its own minutes (local mean times of old) gets no cache.
        slot.valid = localtime_r(&start, &slot.tm) != nullptr && slot.tm.tm_sec == 0 &&
                     slot.tm.tm_min % 15 == 0;
    }
    std::tm own{};
    if (!slot.valid && !localtime_r(&t, &own)) return PackDosDateTime({1980, 1, 1, 0, 0, 0});
    if (!slot.valid)
        return PackDosDateTime({own.tm_year + 1900, own.tm_mon + 1, own.tm_mday, own.tm_hour,
                                own.tm_min, own.tm_sec});
    const int into = static_cast<int>(t - start);
    const std::tm& tm = slot.tm;
    return PackDosDateTime({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                            tm.tm_min + into / 60, tm.tm_sec + into % 60});
}

}  // namespace plat::posix
