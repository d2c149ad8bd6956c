/*
 * Holds the parts of the unusual trees that work through permissions or host scripts. The exFAT
 * object attaches its image to a loop device and mounts it, and its destructor undoes both.
 */
#include "tests/support/unusual_trees.h"

#include <filesystem>
#include <stdexcept>

#include "tests/support/conditions.h"

namespace fs = std::filesystem;

namespace ts {

void SetUnreadable(const std::string& dir, bool unreadable) {
    fs::permissions(dir, unreadable ? fs::perms::none : fs::perms::owner_all);
}

bool CanMountExfatThroughFuse() {
    // The probe runs once per process, and later calls reuse its answer.
    static const bool can = RunHostScript(
        "test $(id -u) = 0 && test -e /dev/fuse && command -v mkfs.exfat && command -v mount.exfat-fuse && "
        "command -v losetup",
        {});
    return can;
}

ExfatFileSystem::ExfatFileSystem(const std::string& dir, const std::string& image, unsigned long long bytes)
    : dir_(dir), image_(image) {
    const std::string make = "truncate -s " + std::to_string(bytes) +
                             " $1 && mkfs.exfat $1 && loop=$(losetup -f --show $1) && mount.exfat-fuse $loop $2";
    if (!RunHostScript(make + " > /dev/null 2>&1", {image, dir})) {
        // A failed mount can leave the loop device attached, and no destructor runs after a
        // throwing constructor, so it is detached here.
        RunHostScript("for l in $(losetup -n -O NAME -j $1); do losetup -d $l; done", {image});
        throw std::runtime_error("cannot mount an exFAT file system on " + dir);
    }
}

ExfatFileSystem::~ExfatFileSystem() {
    // Unmounting comes first because the file system holds the loop device, which in turn holds
    // the image.
    RunHostScript("umount $1; for l in $(losetup -n -O NAME -j $2); do losetup -d $l; done; rm -f $2", {dir_, image_});
}

}  // namespace ts
