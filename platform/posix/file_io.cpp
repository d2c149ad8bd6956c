// POSIX only: open/read/write/close on file descriptors and the replace-by-rename of a whole file.
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/error.h"
#include "platform/posix/copy.h"
#include "platform/posix/os_error.h"

namespace plat {

File::~File() {
    if (fd_ >= 0) close(static_cast<int>(fd_));
}

bool File::Open(const std::string& path, Mode mode) {
    if (fd_ >= 0) Close();
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    case Mode::Create: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case Mode::Append: flags |= O_WRONLY | O_APPEND; break;
    }
    const int fd = open(path.c_str(), flags, 0666);
    if (fd < 0) {
        posix::CaptureErrno(path);
        return false;
    }
    // A directory cannot be opened as a file on Windows either.
    struct stat st;
    if (mode == Mode::Read && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        SetError(err::AccessDenied);
        return false;
    }
    fd_ = fd;
    return true;
}

long long File::Read(void* buf, std::size_t n) {
    if (fd_ < 0) {
        SetError(err::InvalidHandle);
        return -1;
    }
    for (;;) {
        const ssize_t got = read(static_cast<int>(fd_), buf, n);
        if (got >= 0) return got;
        if (errno != EINTR) {
            posix::CaptureErrno();
            return -1;
        }
    }
}

bool File::Write(const void* buf, std::size_t n) {
    if (fd_ < 0) {
        SetError(err::InvalidHandle);
        return false;
    }
    if (posix::WriteAll(static_cast<int>(fd_), static_cast<const char*>(buf), n)) return true;
    posix::CaptureErrno();
    return false;
}

bool File::Close() {
    if (fd_ < 0) {
        SetError(err::InvalidHandle);
        return false;
    }
    const int fd = static_cast<int>(fd_);
    fd_ = -1;
    if (close(fd) != 0) {
        posix::CaptureErrno();
        return false;
    }
    return true;
}

bool ReplaceFileContents(const std::string& path, const std::string& text) {
    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    // Renaming over a read-only file would succeed here but not on Windows.
    if (exists && (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR))) {
        SetError(err::AccessDenied);
        return false;
    }
    std::string temp;
    const int fd = posix::CreateTemporaryBeside(path, temp);
    if (fd < 0) {
        posix::CaptureErrno(temp);
        return false;
    }
    // A new file gets the usual permissions; a replaced one keeps its own.
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = exists ? st.st_mode & 07777 : 0666 & ~mask;
    bool ok = posix::WriteAll(fd, text.data(), text.size()) && fchmod(fd, mode) == 0;
    if (!ok) posix::CaptureErrno();
    if (close(fd) != 0 && ok) {
        posix::CaptureErrno();
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    if (ok) posix::CaptureErrno(path);
    const unsigned error = LastError();
    unlink(temp.c_str());
    SetError(error);
    return false;
}

}  // namespace plat
