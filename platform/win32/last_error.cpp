// Win32 only: GetLastError, temporary files beside a target and whole writes.
#include <windows.h>

#include <cstdio>

#include "platform/error.h"
#include "platform/win32/os_error.h"

namespace plat::win32 {

void CaptureLastError() { SetError(static_cast<unsigned>(GetLastError())); }

std::string DirectoryOf(const std::string& path) {
    const std::size_t sep = path.find_last_of("\\/");
    if (sep != std::string::npos) return path.substr(0, sep + 1);
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
}

HANDLE CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
    static unsigned counter = static_cast<unsigned>(GetCurrentProcessId());
    const std::string dir = DirectoryOf(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof name, ".~tf%04x", counter++ & 0xFFFFu);
        tempPath = dir + name;
        HANDLE h = CreateFileA(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (h != INVALID_HANDLE_VALUE) return h;
        const DWORD e = GetLastError();
        if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) {
            SetError(static_cast<unsigned>(e));
            return INVALID_HANDLE_VALUE;
        }
    }
    SetError(err::FileExists);
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE h, const char* data, std::size_t n) {
    while (n > 0) {
        const DWORD chunk = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
        DWORD put = 0;
        if (!WriteFile(h, data, chunk, &put, nullptr)) {
            CaptureLastError();
            return false;
        }
        data += put;
        n -= put;
    }
    return true;
}

void DiscardTemporary(const std::string& tempPath) {
    const unsigned error = LastError();
    SetFileAttributesA(tempPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(tempPath.c_str());
    SetError(error);
}

}  // namespace plat::win32
