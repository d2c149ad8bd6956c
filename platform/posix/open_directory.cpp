// POSIX only: a directory held by an open descriptor.
#include "platform/open_directory.h"

#include <fcntl.h>

#include "platform/posix/copy.h"
#include "platform/posix/open_directory.h"

namespace plat {

// Opens a directory relative to the place PlaceOf finds for it and hands out the descriptor in a
// shared object, or null when either step fails.
std::shared_ptr<const OpenDirectory> HoldDirectory(const std::string& path) {
    std::string dir = path.empty() ? std::string(".") : path;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    const auto at = posix::PlaceOf(dir);
    if (!at) return nullptr;
    // O_DIRECTORY refuses a leaf that is not a directory, so a plain file gives null.
    posix::Fd fd(openat(at->Dir(), at->leaf.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return nullptr;
    auto held = std::make_shared<OpenDirectory>();
    held->fd = std::move(fd);
    return held;
}

}  // namespace plat
