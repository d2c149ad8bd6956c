// POSIX only: reaching a path of any length. The system refuses a path of
// PATH_MAX bytes or more in one call, so such a path is walked from an open
// directory with openat, a stretch shorter than PATH_MAX at a time, and the
// call is then made relative to the deepest parent (fstatat, unlinkat,
// mkdirat, openat, ...). A shorter path is handed over whole, relative to the
// current directory, and costs no extra call.
//
// ReachPath answers nothing when a directory on the way cannot be opened, and
// leaves the platform error (3 when one is missing or no directory, else the
// mapped errno). Directories on the way only need search permission.
#pragma once
#include <optional>
#include <string>

#include "platform/posix/fd.h"

namespace plat::posix {

struct AtPath {
    Fd parent;         // the deepest parent; not open for a short path
    std::string leaf;  // relative to Dir(): the last component, or the whole short path
    file_t held = kInvalidFile;  // a directory held open elsewhere, not owned (then no parent)
    std::string heldPath;        // that directory's path, ending in "/"

    // The directory descriptor for the *at calls (AT_FDCWD for a short path).
    file_t Dir() const;
};

std::optional<AtPath> ReachPath(const std::string& path);

// After a failed *at call on the leaf: records errno as CaptureErrno(path)
// does, telling a missing leaf (2) from a missing directory on the way (3).
void CaptureErrnoAt(const AtPath& at, const std::string& path);

}  // namespace plat::posix
