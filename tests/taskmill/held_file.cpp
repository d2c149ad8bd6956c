#include "tests/taskmill/held_file.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace tm_test {

#ifdef _WIN32

ReadLockedFile::ReadLockedFile(const std::string&) {}
ReadLockedFile::~ReadLockedFile() = default;

#else

ReadLockedFile::ReadLockedFile(const std::string& path) {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    struct flock whole{};
    whole.l_type = F_RDLCK;
    whole.l_whence = SEEK_SET;
    held_ = flock(fd_, LOCK_SH | LOCK_NB) == 0 && fcntl(fd_, F_SETLK, &whole) == 0;
}

ReadLockedFile::~ReadLockedFile() {
    if (fd_ >= 0) close(fd_);
}

#endif

}  // namespace tm_test
