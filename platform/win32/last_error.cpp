// Win32 only: GetLastError and WriteFile of a whole buffer.
#include "platform/win32/os_error.h"

#include "platform/error.h"

namespace plat::win32 {

// Call it right after the failing call, since a later system call may replace the thread's last
// error.
void CaptureLastError() { SetError(static_cast<unsigned>(GetLastError())); }

bool WriteAll(HANDLE h, const char* data, std::size_t n) {
    while (n > 0) {
        // WriteFile takes a DWORD count, so a large buffer goes in pieces of at most 1 GiB: 2.5
        // GiB needs at least three calls.
        const DWORD chunk = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
        DWORD put = 0;
        if (!WriteFile(h, data, chunk, &put, nullptr)) {
            CaptureLastError();
            return false;
        }
        // A write may take less than the chunk; the next round starts at the first byte not taken.
        data += put;
        n -= put;
    }
    return true;
}

}  // namespace plat::win32
