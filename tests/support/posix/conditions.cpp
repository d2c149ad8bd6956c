// POSIX answers to the named conditions of conditions.h.
#include "tests/support/conditions.h"

#include <sys/stat.h>
#include <unistd.h>

namespace ts {

bool IsWindowsBuild() { return false; }

bool IgnoresPermissions() { return geteuid() == 0; }

std::string OtherFileSystemThan(const std::string& path) {
    struct stat a, b;
    const char* other = "/dev/shm";
    if (stat(path.c_str(), &a) != 0 || stat(other, &b) != 0 || a.st_dev == b.st_dev || access(other, W_OK) != 0)
        return {};
    return other;
}

}  // namespace ts
