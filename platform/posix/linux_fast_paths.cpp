// POSIX only: O_TMPFILE, linkat through /proc/self/fd, copy_file_range and
// renameat2 on Linux; elsewhere each answers Unsupported.
#include "platform/posix/linux_fast_paths.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/copy_watch.h"

namespace plat::posix {

#if defined(__linux__)

Fast OpenUnnamed(file_t dir, const char* dirLeaf, mode_t mode, Fd& out) {
    out = Fd(openat(dir, dirLeaf, O_WRONLY | O_TMPFILE | O_CLOEXEC, mode));
    if (out.valid()) return Fast::Done;
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? Fast::Unsupported : Fast::Failed;
}

// Linking the descriptor itself needs a privilege; without it the link goes
// through the descriptor's name in /proc, a longer way, taken at once from
// then on. No /proc and no privilege: the named way.
Fast LinkUnnamed(file_t fd, file_t dir, const char* leaf) {
    // Several copies may run at once.
    static std::atomic<bool> direct{true};
    if (direct) {
        if (linkat(fd, "", dir, leaf, AT_EMPTY_PATH) == 0) return Fast::Done;
        if (errno != ENOENT && errno != EPERM) return Fast::Failed;
    }
    char self[40];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (linkat(AT_FDCWD, self, dir, leaf, AT_SYMLINK_FOLLOW) == 0) {
        direct = false;
        return Fast::Done;
    }
    if (errno == ENOENT || errno == EPERM || errno == EACCES) return Fast::Unsupported;
    return Fast::Failed;
}

Fast KernelCopy(file_t in, file_t out, off_t size) {
    constexpr std::size_t kChunk = std::size_t{1} << 26;
    off_t copied = 0;
    for (;;) {
        const ssize_t n = copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
        if (n > 0) {
            copied += n;
            NoteBlockCopied(static_cast<std::uint64_t>(n));
            if (copied == size) return Fast::Done;
            continue;
        }
        // Some pseudo file systems report nothing to copy; reading tells.
        // An end before the size is no copy.
        if (n == 0 && copied == 0) return Fast::Unsupported;
        if (n == 0) {
            errno = EIO;
            return Fast::Failed;
        }
        if (errno == EINTR) continue;
        if (copied == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                            errno == EBADF || errno == EPERM))
            return Fast::Unsupported;
        return Fast::Failed;
    }
}

Fast RenameNoReplace(file_t fromDir, const char* from, file_t toDir, const char* to) {
    if (renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0) return Fast::Done;
    return errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ? Fast::Unsupported : Fast::Failed;
}

#else

Fast OpenUnnamed(file_t, const char*, mode_t, Fd&) { return Fast::Unsupported; }
Fast LinkUnnamed(file_t, file_t, const char*) { return Fast::Unsupported; }
Fast KernelCopy(file_t, file_t, off_t) { return Fast::Unsupported; }
Fast RenameNoReplace(file_t, const char*, file_t, const char*) { return Fast::Unsupported; }

#endif

}  // namespace plat::posix
