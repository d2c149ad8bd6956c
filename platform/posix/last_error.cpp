// POSIX only: errno and the stat call that tells a missing directory from a missing file.
#include <sys/stat.h>

#include <cerrno>

#include "platform/error.h"
#include "platform/posix/os_error.h"

namespace plat::posix {

void CaptureErrno() { SetError(MapErrno(errno)); }

void CaptureErrno(const std::string& path) {
    const int saved = errno;
    if (saved == ENOENT) {
        struct stat st;
        if (stat(ParentOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            SetError(err::PathNotFound);
            return;
        }
    }
    SetError(MapErrno(saved));
}

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace plat::posix
