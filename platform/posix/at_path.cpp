// POSIX only: openat walks of paths at or over PATH_MAX.
#include "platform/posix/at_path.h"

#include <fcntl.h>
#include <limits.h>

#include <cerrno>

#include "platform/error.h"
#include "platform/posix/os_error.h"

namespace plat::posix {

namespace {

// Enough to pass through a directory that may not be read.
#ifdef O_PATH
constexpr int kWalkFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kWalkFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

bool Fail(int error) {
    SetError(error == ENOENT || error == ENOTDIR ? err::PathNotFound : MapErrno(error));
    return false;
}

// Opens dir (no trailing "/") stretch by stretch, each cut at a "/".
bool WalkTo(const std::string& dir, Fd& out) {
    std::size_t pos = 0;
    Fd current;
    if (dir.empty() || dir[0] == '/') {
        current.Reset(open("/", kWalkFlags));
        if (!current) return Fail(errno);
        while (pos < dir.size() && dir[pos] == '/') ++pos;
    }
    while (pos < dir.size()) {
        std::size_t end = dir.size();
        if (end - pos >= PATH_MAX) {
            end = dir.rfind('/', pos + PATH_MAX - 1);
            // One name longer than the system allows cannot be reached at all.
            if (end == std::string::npos || end <= pos) return Fail(ENAMETOOLONG);
        }
        const std::string stretch = dir.substr(pos, end - pos);
        const int from = current ? current.get() : AT_FDCWD;
        Fd next(openat(from, stretch.c_str(), kWalkFlags));
        if (!next) return Fail(errno);
        current = std::move(next);
        pos = end;
        while (pos < dir.size() && dir[pos] == '/') ++pos;
    }
    out = std::move(current);
    return true;
}

}  // namespace

file_t AtPath::Dir() const {
    if (parent) return parent.get();
    return held != kInvalidFile ? held : AT_FDCWD;
}

std::optional<AtPath> ReachPath(const std::string& path) {
    AtPath at;
    if (path.size() < PATH_MAX) {
        at.leaf = path;
        return at;
    }
    std::size_t end = path.size();
    while (end > 1 && path[end - 1] == '/') --end;
    const std::size_t slash = path.rfind('/', end - 1);
    const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
    at.leaf = path.substr(begin, end - begin);
    // A name that long is refused by the system; no walk can help.
    if (at.leaf.size() >= PATH_MAX) {
        SetError(err::FilenameTooLong);
        return std::nullopt;
    }
    std::size_t dirEnd = begin;
    while (dirEnd > 1 && path[dirEnd - 1] == '/') --dirEnd;
    if (slash != std::string::npos && !WalkTo(path.substr(0, dirEnd == 0 ? 1 : dirEnd), at.parent))
        return std::nullopt;
    return at;
}

void CaptureErrnoAt(const AtPath& at, const std::string& path) {
    // The parent was opened, so a missing name is the leaf itself.
    if (at.parent) SetError(MapErrno(errno));
    else CaptureErrno(path);
}

}  // namespace plat::posix
