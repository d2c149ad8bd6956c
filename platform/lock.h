// An exclusive lock that one process at a time holds, on a lock file that is
// created when missing and left in place afterwards (an empty file). The lock
// belongs to the FileLock object and ends when it is released or destroyed,
// or when the process ends in any way.
//
// Acquire waits up to the given time while another process (or another
// FileLock of this one) holds the lock. It answers false and leaves the error
// number for LastError(): LockNotGranted when the wait ran out, otherwise the
// error of creating or opening the lock file (3 no such directory, 5 access
// denied, ...).
#pragma once
#include <chrono>
#include <string>

namespace plat {

// Windows' "lock violation".
constexpr unsigned LockNotGranted = 33;

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Acquire(const std::string& path, std::chrono::milliseconds wait);
    void Release();
    bool IsHeld() const { return handle_ >= 0; }

private:
    long long handle_ = -1;  // a file descriptor or a HANDLE value
};

}  // namespace plat
