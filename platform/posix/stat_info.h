// POSIX only: Windows attributes and last-write times from struct stat.
#pragma once
#include <sys/stat.h>

#include <string_view>

#include "platform/dir_search.h"
#include "platform/file_time.h"

namespace plat::posix {

inline unsigned AttributesOf(const struct stat& st, std::string_view name) {
    unsigned a = 0;
    // The owner's write bit alone decides: mode 0444 gives AttrReadOnly, and so does 0466, though
    // group and others may write there.
    if (!(st.st_mode & S_IWUSR)) a |= AttrReadOnly;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= AttrHidden;
    // Exactly one of these three is set; a FIFO, socket or device ends up with AttrSystem.
    if (S_ISDIR(st.st_mode)) a |= AttrDirectory;
    else if (S_ISREG(st.st_mode)) a |= AttrArchive;
    else a |= AttrSystem;
    return a;
}

inline FileTime LastWriteOf(const struct stat& st) {
    return FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

// A link as itself, from its own (not followed) status.
inline LinkIdentity LinkIdentityOf(const struct stat& st) {
    return {{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
            FileTimeFromUnix(st.st_ctim.tv_sec, st.st_ctim.tv_nsec)};
}

}  // namespace plat::posix
