// POSIX only: stat of both paths, compared by device and inode.
#include "platform/file_identity.h"

#include <sys/stat.h>

#include "platform/posix/os_error.h"

namespace plat {

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (stat(a.c_str(), &sa) != 0) {
        posix::CaptureErrno(a);
        return false;
    }
    if (stat(b.c_str(), &sb) != 0) {
        posix::CaptureErrno(b);
        return false;
    }
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace plat
