/*
 * Holds a file under shared locks for an object's lifetime, and reads whole files through handles
 * that child processes do not inherit. The platform is chosen at build time: on Windows no lock is
 * taken and Held() stays false, while on POSIX the constructor opens and locks. A failed lock
 * shows in Held(), a failed open for reading throws.
 */
#include "tests/taskmill/held_file.h"

#include <stdexcept>

#include "tests/support/fixture.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace tm_test {

#ifdef _WIN32

ReadLockedFile::ReadLockedFile(const std::string&) {}
ReadLockedFile::~ReadLockedFile() = default;

std::string ReadPrivately(const std::string& path) {
    HANDLE h = CreateFileW(ts::FsPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot read " + path);
    std::string text;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) text.append(buf, got);
    CloseHandle(h);
    return text;
}

#else

ReadLockedFile::ReadLockedFile(const std::string& path) {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    struct flock whole{};
    whole.l_type = F_RDLCK;
    whole.l_whence = SEEK_SET;
    // Neither call waits for a conflicting lock, and held_ needs both to succeed. The zero l_len
    // reaches to the end of the file.
    held_ = flock(fd_, LOCK_SH | LOCK_NB) == 0 && fcntl(fd_, F_SETLK, &whole) == 0;
}

ReadLockedFile::~ReadLockedFile() {
    // Closing releases both locks. The fcntl lock also goes when this process closes another
    // descriptor of the same file, so do not read the file here while the lock is needed.
    if (fd_ >= 0) close(fd_);
}

std::string ReadPrivately(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot read " + path);
    std::string text;
    char buf[4096];
    for (ssize_t got; (got = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(got));
    close(fd);
    return text;
}

#endif

}  // namespace tm_test
