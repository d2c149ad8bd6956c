// Win32 only: GetFileAttributesW, DeleteFileW, CreateDirectoryW, RemoveDirectoryW, MoveFileExW and directory identity.
#include "platform/file_system.h"

#include <windows.h>

#include "platform/directory_id.h"
#include "platform/error.h"
#include "platform/win32/copy.h"
#include "platform/win32/os_error.h"
#include "platform/win32/wide.h"

namespace plat {

using win32::SystemPath;

std::optional<unsigned> GetAttributes(const std::string& path) {
    const DWORD a = GetFileAttributesW(SystemPath(path).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) {
        win32::CaptureLastError();
        return std::nullopt;
    }
    return static_cast<unsigned>(a);
}

bool EraseFile(const std::string& path) {
    if (DeleteFileW(SystemPath(path).c_str())) return true;
    win32::CaptureLastError();
    return false;
}

bool MakeDir(const std::string& path) {
    if (CreateDirectoryW(SystemPath(path, win32::kShortDirectoryLimit).c_str(), nullptr)) return true;
    win32::CaptureLastError();
    return false;
}

bool RemoveDir(const std::string& path) {
    if (RemoveDirectoryW(SystemPath(path).c_str())) return true;
    win32::CaptureLastError();
    return false;
}

bool CopyOneFile(const std::string& source, const std::string& target) {
    return win32::CopyViaTemporary(source, target);
}

bool MoveOneFile(const std::string& source, const std::string& target) {
    // Stated here rather than left to the file system, which may not hold a
    // read-only attribute of its own (Wine run by root).
    const DWORD attrs = GetFileAttributesW(SystemPath(target).c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY)) {
        BY_HANDLE_FILE_INFORMATION is, it;
        if (!win32::IdentityOf(source, is) || !win32::IdentityOf(target, it) || !win32::SameFile(is, it)) {
            SetError(err::AccessDenied);
            return false;
        }
    }
    if (MoveFileExW(SystemPath(source).c_str(), SystemPath(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
        return true;
    win32::CaptureLastError();
    return false;
}

// Volume serial number and file index of an existing directory.
bool DirectoryIdOf(const std::string& path, std::uint64_t& volume, std::uint64_t& file) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!win32::IdentityOf(path, info)) return false;
    volume = info.dwVolumeSerialNumber;
    file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace plat
