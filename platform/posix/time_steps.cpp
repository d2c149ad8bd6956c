// POSIX only: statfs, the mount table and the boot sector of a FUSE mount's device.
#include "platform/time_steps.h"

#include <fcntl.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/vfs.h>
#endif

#include <cstring>

#include "platform/posix/mount_table.h"

namespace plat {

namespace {

constexpr unsigned long kFatMagic = 0x4d44;
constexpr unsigned long kExfatMagic = 0x2011BAB0;
constexpr unsigned long kFuseMagic = 0x65735546;

// Compares the characters of name without its terminator; at plus that length must stay inside the
// sector (at most 82 + 8 = 90 of 512 here).
bool Names(const char* sector, std::size_t at, const char* name) {
    return std::memcmp(sector + at, name, std::strlen(name)) == 0;
}

// exFAT names itself at byte 3; FAT12/16 at byte 54, FAT32 at byte 82.
bool FatBootSector(const std::string& device) {
    const int fd = open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    char sector[512];
    // A short read counts as failure, so no unfilled byte of sector is ever compared.
    const bool read = pread(fd, sector, sizeof sector, 0) == static_cast<ssize_t>(sizeof sector);
    close(fd);
    if (!read) return false;
    // "FAT1" is the common start of FAT12 and FAT16, so one test covers both.
    return Names(sector, 3, "EXFAT   ") || Names(sector, 54, "FAT1") || Names(sector, 54, "FAT     ") ||
           Names(sector, 82, "FAT32   ");
}

}  // namespace

bool TimesInTwoSecondSteps(const std::string& dir) {
#if defined(__linux__)
    const std::string at = dir.empty() ? std::string(".") : dir;
    struct statfs fs;
    if (statfs(at.c_str(), &fs) != 0) return false;
    // Keeps the low 32 bits, so a sign-extended f_type still equals the constants.
    const unsigned long type = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul;
    if (type == kFatMagic || type == kExfatMagic) return true;
    if (type != kFuseMagic) return false;
    // The FUSE type does not tell the format underneath, so the mount's source device is looked
    // up.
    const std::string device = posix::MountSourceOf(at);
    // rfind at position 0 is a prefix test; a source outside /dev/ is not opened.
    return device.rfind("/dev/", 0) == 0 && FatBootSector(device);
#else
    (void)dir;
    return false;
#endif
}

}  // namespace plat
