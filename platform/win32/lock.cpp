// Win32 only: CreateFileW and LockFileEx of a lock file, waited for in short sleeps.
#include "platform/lock.h"

#include <windows.h>

#include "platform/error.h"
#include "platform/win32/os_error.h"
#include "platform/win32/wide.h"

namespace plat {

namespace {
// Milliseconds between two attempts while another holder has the lock.
constexpr DWORD PauseMs = 10;
// The handle is kept as a long long and goes back through intptr_t, which has the width of a
// pointer.
HANDLE AsHandle(long long h) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(h)); }

// One byte at the start; the lock file holds no data, so nothing reads it.
bool TryLock(HANDLE h) {
    // The zeroed OVERLAPPED gives the offset of the locked range, byte 0. Release must name the
    // same offset and length.
    OVERLAPPED at{};
    return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}
}  // namespace

FileLock::~FileLock() { Release(); }

bool FileLock::Acquire(const std::string& path, std::chrono::milliseconds wait) {
    // An object holds one lock at a time: the earlier one is given up first, even if the new one
    // is then not granted.
    Release();
    // Sharing is open in each mode, so contenders can all open the file and meet at the lock
    // instead of failing here. OPEN_ALWAYS creates the file when it is absent.
    HANDLE h = CreateFileW(win32::SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        win32::CaptureLastError();
        return false;
    }
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(wait.count());
    for (;;) {
        // The attempt comes before the deadline check, so a wait of 0 still tries once. With a
        // wait of 25 ms the attempts go on, at least 10 ms apart, until one ends at or after the
        // deadline.
        if (TryLock(h)) {
            handle_ = static_cast<long long>(reinterpret_cast<intptr_t>(h));
            return true;
        }
        // Read before another system call can replace it. Only these two codes mean that the lock
        // is busy; another code ends the wait at once.
        const DWORD e = GetLastError();
        if (e != ERROR_LOCK_VIOLATION && e != ERROR_IO_PENDING) {
            SetError(static_cast<unsigned>(e));
            CloseHandle(h);
            return false;
        }
        if (GetTickCount64() >= deadline) break;
        Sleep(PauseMs);
    }
    CloseHandle(h);
    SetError(LockNotGranted);
    return false;
}

void FileLock::Release() {
    if (handle_ < 0) return;
    const HANDLE h = AsHandle(handle_);
    // A negative value means no lock is held, so a second Release, or the destructor after one,
    // does nothing.
    handle_ = -1;
    OVERLAPPED at{};
    UnlockFileEx(h, 0, 1, 0, &at);
    CloseHandle(h);
}

}  // namespace plat
