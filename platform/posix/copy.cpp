// POSIX only: open/copy_file_range/read/write/fchmod/futimens/rename for one file copy.
#include "platform/posix/copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/error.h"
#include "platform/posix/os_error.h"

namespace plat::posix {

namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd) { fd_ = fd; }
    // Closes and reports the result, which matters for a file just written.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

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
// can; file systems that cannot fall back to reading and writing.
bool CopyData(int in, int out) {
    bool first = true;
    for (;;) {
        const ssize_t n = copy_file_range(in, nullptr, out, nullptr, kBlock * 64, 0);
        if (n > 0) {
            first = false;
            continue;
        }
        if (n == 0) {
            // Some pseudo file systems report nothing to copy; reading tells.
            return first ? CopyByReading(in, out) : true;
        }
        if (errno == EINTR) continue;
        if (first && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                      errno == EBADF || errno == EPERM))
            return CopyByReading(in, out);
        return false;
    }
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool CheckTarget(const struct stat& src, const std::string& target) {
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

// Data, permissions and times into the open temporary file, then over the target.
bool FillAndRename(int in, Fd& out, const struct stat& src, const std::string& tempPath,
                   const std::string& target) {
    const struct timespec times[2] = {src.st_atim, src.st_mtim};
    if (!CopyData(in, out.get()) || fchmod(out.get(), src.st_mode & 07777) != 0 ||
        futimens(out.get(), times) != 0) {
        CaptureErrno();
        return false;
    }
    if (!out.Close() || rename(tempPath.c_str(), target.c_str()) != 0) {
        CaptureErrno(target);
        return false;
    }
    return true;
}

}  // namespace

int CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
    static unsigned counter = static_cast<unsigned>(getpid());
    const std::string dir = DirectoryOf(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof name, ".~tf%04x", counter++ & 0xFFFFu);
        tempPath = dir + name;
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
    if (!CheckTarget(src, target)) return false;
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
