// Win32 only: CreateFileW with CREATE_NEW for a temporary file, SetFileAttributesW and DeleteFileW to discard it.
#include "platform/win32/temporary.h"

#include <atomic>
#include <cstdio>

#include "platform/error.h"
#include "platform/path.h"
#include "platform/win32/wide.h"

namespace plat::win32 {

std::string DirectoryOf(const std::string& path) {
    const std::size_t sep = LastSeparator(path, PathStyle::Windows);
    const std::size_t drive = DrivePrefixLength(path, PathStyle::Windows);
    if (sep != std::string::npos && sep + 1 > drive) return path.substr(0, sep + 1);
    if (drive > 0 && path[drive - 1] != ':') return path.substr(0, drive) + "\\";
    return path.substr(0, drive);
}

Handle CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter{static_cast<unsigned>(GetCurrentProcessId())};
    const std::string dir = DirectoryOf(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof name, ".~tf%04x", counter++ & 0xFFFFu);
        tempPath = dir + name;
        Handle h(CreateFileW(SystemPath(tempPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (h.ok()) return h;
        const DWORD e = GetLastError();
        if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) {
            SetError(static_cast<unsigned>(e));
            return Handle();
        }
    }
    SetError(err::FileExists);
    return Handle();
}

void DiscardTemporary(const std::string& tempPath) {
    const unsigned error = LastError();
    const std::wstring p = SystemPath(tempPath);
    SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(p.c_str());
    SetError(error);
}

}  // namespace plat::win32
