#include "tests/support/conditions.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ts {

bool IsWindowsBuild() {
#ifdef _WIN32
    return true;
#else
    return false;
#endif
}

bool IgnoresPermissions() {
#ifdef _WIN32
    return false;
#else
    return geteuid() == 0;
#endif
}

std::string OtherFileSystemThan(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return {};
#else
    struct stat a, b;
    const char* other = "/dev/shm";
    if (stat(path.c_str(), &a) != 0 || stat(other, &b) != 0 || a.st_dev == b.st_dev || access(other, W_OK) != 0)
        return {};
    return other;
#endif
}

}  // namespace ts
