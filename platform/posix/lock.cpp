// POSIX only: open and flock of a lock file, waited for in short sleeps.
#include "platform/lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/error.h"
#include "platform/posix/os_error.h"

namespace plat {

namespace {
constexpr auto Pause = std::chrono::milliseconds(10);
}  // namespace

FileLock::~FileLock() { Release(); }

bool FileLock::Acquire(const std::string& path, std::chrono::milliseconds wait) {
    Release();
    // flock needs no write access, so a read-only lock file serves as well.
    const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        posix::CaptureErrno(path);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            handle_ = fd;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            posix::CaptureErrno();
            close(fd);
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(Pause);
    }
    close(fd);
    SetError(LockNotGranted);
    return false;
}

void FileLock::Release() {
    if (handle_ < 0) return;
    // Closing the only descriptor of the open file ends its lock.
    close(static_cast<int>(handle_));
    handle_ = -1;
}

}  // namespace plat
