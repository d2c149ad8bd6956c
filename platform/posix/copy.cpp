// POSIX only: open/copy_file_range/read/write/fchmod/futimens/linkat/rename for one file copy.
#include "platform/posix/copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/error.h"
#include "platform/posix/fd.h"
#include "platform/posix/os_error.h"

namespace plat::posix {

namespace {

constexpr std::size_t kBlock = 1 << 20;

bool CopyByReading(int in, int out) {
    static std::unique_ptr<char[]> buffer(new char[kBlock]);
    for (;;) {
        const ssize_t got = read(in, buffer.get(), kBlock);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        if (!WriteAll(out, buffer.get(), static_cast<std::size_t>(got))) return false;
    }
}

// The kernel copies without the data passing through this process where it
// can; file systems that cannot fall back to reading and writing. The copy
// ends at the end of the file, or once the size the file had when opened is
// copied: one call less for most files.
bool CopyData(int in, int out, off_t size) {
    off_t copied = 0;
    for (;;) {
        const ssize_t n = copy_file_range(in, nullptr, out, nullptr, kBlock * 64, 0);
        if (n > 0) {
            copied += n;
            if (copied == size) return true;
            continue;
        }
        if (n == 0) {
            // Some pseudo file systems report nothing to copy; reading tells.
            return copied == 0 ? CopyByReading(in, out) : true;
        }
        if (errno == EINTR) continue;
        if (copied == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                            errno == EOPNOTSUPP || errno == EBADF || errno == EPERM))
            return CopyByReading(in, out);
        return false;
    }
}

// A hidden name in dir (".~tf" and four hex digits) that may be free.
std::string NextTemporaryName(const std::string& dir) {
    static unsigned counter = static_cast<unsigned>(getpid());
    char name[16];
    std::snprintf(name, sizeof name, ".~tf%04x", counter++ & 0xFFFFu);
    return dir + name;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// False, with the error set, when the target is the source itself, a
// directory or read-only; a missing target may be written.
bool MayReplace(const struct stat& src, const std::string& target) {
    struct stat st;
    if (stat(target.c_str(), &st) != 0) return true;
    if (st.st_dev == src.st_dev && st.st_ino == src.st_ino) {
        SetError(err::SharingViolation);
        return false;
    }
    if (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR)) {
        SetError(err::AccessDenied);
        return false;
    }
    return true;
}

// The permission bits that a new file asked for with the source's ones gets
// as created: the process's file mode mask takes some away.
mode_t CreatedMode(mode_t wanted) {
    static const mode_t mask = [] {
        const mode_t m = umask(0);
        umask(m);
        return m;
    }();
    return wanted & 0777 & ~mask;
}

// Data, then permissions (unless the file has the source's already) and times.
bool FillData(int in, int out, const struct stat& src, bool permissionsSet) {
    const struct timespec times[2] = {src.st_atim, src.st_mtim};
    if (CopyData(in, out, src.st_size) &&
        (permissionsSet || fchmod(out, src.st_mode & 07777) == 0) && futimens(out, times) == 0)
        return true;
    CaptureErrno();
    return false;
}

// Gives the unnamed file open as fd the name path; false with errno. Linking
// the descriptor itself needs a privilege; without it the link goes through
// the descriptor's name in /proc, a longer way, taken at once from then on.
bool LinkUnnamed(int fd, const std::string& path) {
    static bool direct = true;
    if (direct) {
        if (linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return true;
        if (errno != ENOENT && errno != EPERM) return false;
    }
    char self[40];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) return false;
    direct = false;
    return true;
}

// The copy through a file without a name: a new target gets its name only
// once complete, so a run killed part-way leaves nothing at all. Answers
// nullopt, with nothing done, where the file system cannot do it.
std::optional<bool> CopyUnnamed(int in, const struct stat& src, const std::string& target) {
    const std::string dir = DirectoryOf(target);
    // An unnamed file can be made with the source's permissions at once.
    const mode_t wanted = src.st_mode & 07777;
    Fd out(open(dir.empty() ? "." : dir.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, wanted & 0777));
    if (out.get() < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
        CaptureErrno(target);
        return false;
    }
    if (!FillData(in, out.get(), src, CreatedMode(wanted) == wanted)) return false;
    if (LinkUnnamed(out.get(), target)) return out.Close();
    if (errno != EEXIST) {
        // No /proc, or no right to link: the named route copies again.
        if (errno == ENOENT || errno == EPERM || errno == EACCES) return std::nullopt;
        CaptureErrno(target);
        return false;
    }
    // The target exists: unless it may not be replaced, the complete file goes
    // over it by name.
    if (!MayReplace(src, target)) return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string tempPath = NextTemporaryName(dir);
        if (LinkUnnamed(out.get(), tempPath)) {
            if (rename(tempPath.c_str(), target.c_str()) == 0) return out.Close();
            CaptureErrno(target);
            unlink(tempPath.c_str());
            return false;
        }
        if (errno != EEXIST) break;
    }
    CaptureErrno(target);
    return false;
}

// Data, permissions and times into the open temporary file, then over the target.
bool FillAndRename(int in, Fd& out, const struct stat& src, const std::string& tempPath,
                   const std::string& target) {
    if (!FillData(in, out.get(), src, false)) return false;
    if (!out.Close() || rename(tempPath.c_str(), target.c_str()) != 0) {
        CaptureErrno(target);
        return false;
    }
    return true;
}

}  // namespace

int CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
    const std::string dir = DirectoryOf(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = NextTemporaryName(dir);
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t put = write(fd, data, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

bool CopyViaTemporary(const std::string& source, const std::string& target) {
    Fd in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) {
        CaptureErrno(source);
        return false;
    }
    struct stat src;
    if (fstat(in.get(), &src) != 0) {
        CaptureErrno();
        return false;
    }
    if (S_ISDIR(src.st_mode)) {
        SetError(err::AccessDenied);
        return false;
    }
    if (const auto done = CopyUnnamed(in.get(), src, target)) return *done;
    if (lseek(in.get(), 0, SEEK_SET) != 0) {
        CaptureErrno(source);
        return false;
    }
    if (!MayReplace(src, target)) return false;
    std::string tempPath;
    Fd out(CreateTemporaryBeside(target, tempPath));
    if (out.get() < 0) {
        CaptureErrno(tempPath);
        return false;
    }
    if (FillAndRename(in.get(), out, src, tempPath, target)) return true;
    const unsigned error = LastError();
    unlink(tempPath.c_str());
    SetError(error);
    return false;
}

}  // namespace plat::posix
