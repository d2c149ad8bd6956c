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

namespace {

Result OfCall(BOOL ok) {
    if (ok) return Result::Done();
    win32::CaptureLastError();
    return Result::Failed(LastError());
}

}  // namespace

Result EraseFile(const std::string& path) { return OfCall(DeleteFileW(SystemPath(path).c_str())); }

Result MakeDir(const std::string& path) { return OfCall(CreateDirectoryW(SystemPath(path).c_str(), nullptr)); }

Result RemoveDir(const std::string& path) { return OfCall(RemoveDirectoryW(SystemPath(path).c_str())); }

Result CopyOneFile(const std::string& source, const std::string& target, const ListedTarget& listed,
                   Flush flush) {
    return Result::OfLastCall(win32::CopyViaTemporary(source, target, listed, flush));
}

// No directory is held here: both files are reached by their paths.
Result CopyOneFileAt(const FileAt& source, const FileAt& target, const ListedTarget& listed, Flush flush) {
    return CopyOneFile(source.path, target.path, listed, flush);
}

namespace {

// False, with the error set, when the target may not be replaced as asked.
// The read-only test is made here rather than left to the file system, which
// may not hold a read-only attribute of its own (Wine run by root).
bool MayMoveOver(const BY_HANDLE_FILE_INFORMATION& from, const std::string& target, const ListedTarget& listed,
                 bool& exists) {
    const DWORD attrs = GetFileAttributesW(SystemPath(target).c_str());
    exists = attrs != INVALID_FILE_ATTRIBUTES;
    if (!exists) return true;
    BY_HANDLE_FILE_INFORMATION to;
    const bool known = win32::IdentityOf(target, to);
    if (known && win32::SameFile(from, to)) {
        SetError(err::SharingViolation);
        return false;
    }
    if (attrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) {
        SetError(err::AccessDenied);
        return false;
    }
    if (!known || !listed || !win32::StillListed(to, *listed)) {
        SetError(err::FileExists);
        return false;
    }
    return true;
}

// Between drives: the copy is on disk before the source goes, and the source
// goes only if it is still the file that was copied.
bool CopyAndDelete(const std::string& source, const std::string& target, const ListedTarget& listed) {
    BY_HANDLE_FILE_INFORMATION copied, now;
    if (!win32::CopyViaTemporary(source, target, listed, Flush::ToDisk, &copied)) return false;
    if (!win32::IdentityOf(source, now) || !win32::Unchanged(copied, now)) {
        SetError(err::SharingViolation);
        return false;
    }
    if (DeleteFileW(SystemPath(source).c_str())) return true;
    win32::CaptureLastError();
    return false;
}

bool Move(const std::string& source, const std::string& target, const ListedTarget& listed) {
    BY_HANDLE_FILE_INFORMATION from;
    if (!win32::IdentityOf(source, from)) return false;
    bool exists = false;
    if (!MayMoveOver(from, target, listed, exists)) return false;
    if (MoveFileExW(SystemPath(source).c_str(), SystemPath(target).c_str(), exists ? MOVEFILE_REPLACE_EXISTING : 0)) return true;
    const DWORD e = GetLastError();
    if (e == ERROR_NOT_SAME_DEVICE) return CopyAndDelete(source, target, listed);
    if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS) SetError(err::FileExists);
    else win32::CaptureLastError();
    return false;
}

}  // namespace

Result MoveOneFile(const std::string& source, const std::string& target, const ListedTarget& listed) {
    return Result::OfLastCall(Move(source, target, listed));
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
