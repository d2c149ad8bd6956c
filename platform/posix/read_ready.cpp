// POSIX only: fstatfs for the type of a file's file system, once a device
// and thread.
#include "platform/posix/read_ready.h"

#if defined(__linux__)
#include <sys/vfs.h>
#endif

#include <cstddef>

namespace plat::posix {

namespace {

#if defined(__linux__)
// Their reads of a regular file never look at O_NONBLOCK.
bool DiskOwnType(unsigned long type) {
    switch (type & 0xFFFFFFFFul) {
    case 0xEF53ul:      // ext2, ext3, ext4
    case 0x58465342ul:  // xfs
    case 0x9123683Eul:  // btrfs
    case 0x01021994ul:  // tmpfs
    case 0xF2F52010ul:  // f2fs
        return true;
    default: return false;
    }
}

bool FlagMayStay(file_t fd, dev_t device) {
    // The two sides of a run are on one or two devices, seldom more.
    struct Known {
        dev_t device;
        bool stays;
    };
    constexpr std::size_t kKept = 4;
    thread_local Known known[kKept];
    thread_local std::size_t count = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (known[i].device == device) return known[i].stays;
    struct statfs fs;
    const bool stays = fstatfs(fd, &fs) == 0 && DiskOwnType(static_cast<unsigned long>(fs.f_type));
    known[count < kKept ? count++ : kKept - 1] = Known{device, stays};
    return stays;
}
#else
bool FlagMayStay(file_t, dev_t) { return false; }
#endif

}  // namespace

void ReadyToRead(file_t fd, const struct stat& st) {
    if (!FlagMayStay(fd, st.st_dev)) ClearNonBlocking(fd);
}

}  // namespace plat::posix
