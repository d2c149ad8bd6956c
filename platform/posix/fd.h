// POSIX only: the one owner of a file descriptor. Move-only; closes what it
// holds when it goes, and Close() reports the result for a file just written.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace plat::posix {

using file_t = int;
constexpr file_t kInvalidFile = -1;

class Fd {
public:
    Fd() = default;
    explicit Fd(file_t fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ != kInvalidFile) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) Reset(other.release());
        return *this;
    }

    file_t get() const { return fd_; }
    bool valid() const { return fd_ != kInvalidFile; }
    explicit operator bool() const { return valid(); }

    // Closes what it held, then holds fd.
    void Reset(file_t fd = kInvalidFile) {
        if (fd_ != kInvalidFile && fd_ != fd) ::close(fd_);
        fd_ = fd;
    }
    file_t release() { return std::exchange(fd_, kInvalidFile); }
    [[nodiscard]] bool Close() {
        const file_t fd = release();
        return fd == kInvalidFile || ::close(fd) == 0;
    }

private:
    file_t fd_ = kInvalidFile;
};

// A file opened with O_NONBLOCK, so that a pipe without a writer (or reader)
// cannot hold the open up, reads and writes as any other once it is known to
// be a regular file: some file systems (FUSE) hand the flag on. Its other
// status flags (O_APPEND) stay.
inline void ClearNonBlocking(file_t fd) {
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags == -1 ? 0 : flags & ~O_NONBLOCK);
}

}  // namespace plat::posix
