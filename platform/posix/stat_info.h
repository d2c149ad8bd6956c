// POSIX only: Windows attributes and DOS times from struct stat.
#pragma once
#include <sys/stat.h>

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

inline DosDateTime DosTimeOf(const struct stat& st) {
    std::tm tm{};
    const std::time_t t = st.st_mtime;
    if (!localtime_r(&t, &tm)) return PackDosDateTime({1980, 1, 1, 0, 0, 0});
    return PackDosDateTime({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                            tm.tm_sec});
}

}  // namespace plat::posix
