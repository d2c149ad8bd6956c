#include "platform/case_folding.h"

#include <sstream>

namespace plat {

namespace {

bool HasOption(const std::string& options, const std::string& wanted) {
    std::istringstream in(options);
    for (std::string option; std::getline(in, option, ',');)
        if (option == wanted) return true;
    return false;
}

}  // namespace

// A FUSE block device is a disk of another system (exFAT, NTFS): the
// wrong guess there costs names left alone, the other lost files.
bool FoldingMountType(const std::string& type, const std::string& options) {
    for (const char* folding : {"vfat", "msdos", "exfat", "ntfs", "ntfs3", "fuseblk", "fuse.exfat"})
        if (type == folding) return true;
    for (const char* share : {"cifs", "smb3", "smbfs"})
        if (type == share) return HasOption(options, "nocase");
    return false;
}

}  // namespace plat
