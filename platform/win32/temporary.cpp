// Win32 only: CreateFileW with CREATE_NEW for a temporary file, SetFileAttributesW and DeleteFileW to discard it.
#include "platform/win32/temporary.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/dir_search.h"
#include "platform/error.h"
#include "platform/path.h"
#include "platform/win32/wide.h"

namespace plat::win32 {

namespace {

// The temporaries that failed copies could not delete, of every thread: a
// thread's own object that must be destroyed when the thread ends is not safe
// with this build's runtime (it was seen to fault at the end of a worker).
std::mutex& UndeletedLock() {
    static std::mutex lock;
    return lock;
}
std::vector<std::string>& Undeleted() {
    static std::vector<std::string> paths;
    return paths;
}

bool Gone(DWORD e) { return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND; }

}  // namespace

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
        tempPath = dir + CopyTemporaryName(counter++);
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
    const std::wstring p = SystemPath(tempPath);
    SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileW(p.c_str()) && !Gone(GetLastError())) {
        const std::lock_guard<std::mutex> hold(UndeletedLock());
        Undeleted().push_back(tempPath);
    }
}

}  // namespace plat::win32

namespace plat {

// A temporary that a live copy holds open refuses the deletion (it refuses
// every sharing) and stays on the list.
int RemoveTemporariesOfFailedCopies() {
    const std::lock_guard<std::mutex> hold(win32::UndeletedLock());
    auto& left = win32::Undeleted();
    int removed = 0;
    for (auto it = left.begin(); it != left.end();) {
        const std::wstring p = win32::SystemPath(*it);
        SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
        const bool deleted = DeleteFileW(p.c_str()) != 0;
        if (deleted) ++removed;
        if (deleted || win32::Gone(GetLastError())) it = left.erase(it);
        else ++it;
    }
    return removed;
}

bool TemporariesOfFailedCopiesLeft() {
    const std::lock_guard<std::mutex> hold(win32::UndeletedLock());
    return !win32::Undeleted().empty();
}

}  // namespace plat
