// Win32 only: CreateFileW/ReadFile/WriteFile/SetFileTime/MoveFileExW for one file copy, and file identity.
#include "platform/win32/copy.h"

#include <memory>

#include "platform/error.h"
#include "platform/win32/handle.h"
#include "platform/win32/os_error.h"
#include "platform/win32/temporary.h"
#include "platform/win32/wide.h"

namespace plat::win32 {

namespace {

constexpr DWORD kBlock = 1 << 20;

bool CopyData(HANDLE in, HANDLE out) {
    static std::unique_ptr<char[]> buffer(new char[kBlock]);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, buffer.get(), kBlock, &got, nullptr)) {
            CaptureLastError();
            return false;
        }
        if (got == 0) return true;
        if (!WriteAll(out, buffer.get(), got)) return false;
    }
}

bool CheckTarget(const BY_HANDLE_FILE_INFORMATION& src, const std::string& target) {
    const DWORD attrs = GetFileAttributesW(SystemPath(target).c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) return true;
    BY_HANDLE_FILE_INFORMATION info;
    if (IdentityOf(target, info) && SameFile(info, src)) {
        SetError(err::SharingViolation);
        return false;
    }
    if (attrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) {
        SetError(err::AccessDenied);
        return false;
    }
    return true;
}

bool Fill(HANDLE in, Handle& out, const BY_HANDLE_FILE_INFORMATION& src) {
    if (!CopyData(in, out.get())) return false;
    if (!SetFileTime(out.get(), nullptr, nullptr, &src.ftLastWriteTime) || !out.Close()) {
        CaptureLastError();
        return false;
    }
    return true;
}

}  // namespace

bool IdentityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    Handle h(CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.ok() || !GetFileInformationByHandle(h.get(), &info)) {
        CaptureLastError();
        return false;
    }
    return true;
}

bool CopyViaTemporary(const std::string& source, const std::string& target) {
    Handle in(CreateFileW(SystemPath(source).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    BY_HANDLE_FILE_INFORMATION src;
    if (!in.ok() || !GetFileInformationByHandle(in.get(), &src)) {
        CaptureLastError();
        return false;
    }
    if (!CheckTarget(src, target)) return false;
    std::string tempPath;
    Handle out(CreateTemporaryBeside(target, tempPath));
    if (!out.ok()) return false;
    if (Fill(in.get(), out, src)) {
        const DWORD attrs = src.dwFileAttributes & ~FILE_ATTRIBUTE_DIRECTORY;
        if (SetFileAttributesW(SystemPath(tempPath).c_str(), attrs ? attrs : FILE_ATTRIBUTE_NORMAL) &&
            MoveFileExW(SystemPath(tempPath).c_str(), SystemPath(target).c_str(), MOVEFILE_REPLACE_EXISTING))
            return true;
        CaptureLastError();
    }
    out.reset();
    DiscardTemporary(tempPath);
    return false;
}

}  // namespace plat::win32
