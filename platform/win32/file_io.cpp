// Win32 only: CreateFileA/ReadFile/WriteFile/CloseHandle and the replace-by-MoveFileExA of a whole file.
#include "platform/file_io.h"

#include <windows.h>

#include "platform/error.h"
#include "platform/win32/os_error.h"

namespace plat {

File::~File() {
    if (IsOpen()) CloseHandle(handle_);
}

bool File::Open(const std::string& path, Mode mode) {
    if (IsOpen()) Close();
    DWORD access = GENERIC_READ, disposition = OPEN_EXISTING;
    if (mode == Mode::Create) access = GENERIC_WRITE, disposition = CREATE_ALWAYS;
    if (mode == Mode::Append) access = GENERIC_WRITE;
    HANDLE h = CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        win32::CaptureLastError();
        return false;
    }
    if (mode == Mode::Append && SetFilePointer(h, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR) {
        win32::CaptureLastError();
        CloseHandle(h);
        return false;
    }
    handle_ = h;
    return true;
}

long long File::Read(void* buf, std::size_t n) {
    if (!IsOpen()) {
        SetError(err::InvalidHandle);
        return -1;
    }
    const DWORD chunk = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
    DWORD got = 0;
    if (!ReadFile(handle_, buf, chunk, &got, nullptr)) {
        win32::CaptureLastError();
        return -1;
    }
    return got;
}

bool File::Write(const void* buf, std::size_t n) {
    if (!IsOpen()) {
        SetError(err::InvalidHandle);
        return false;
    }
    return win32::WriteAll(handle_, static_cast<const char*>(buf), n);
}

bool File::Close() {
    if (!IsOpen()) {
        SetError(err::InvalidHandle);
        return false;
    }
    const HANDLE h = handle_;
    handle_ = kNoFile;
    if (CloseHandle(h)) return true;
    win32::CaptureLastError();
    return false;
}

bool ReplaceFileContents(const std::string& path, const std::string& text) {
    const DWORD attrs = GetFileAttributesA(path.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        SetError(err::AccessDenied);
        return false;
    }
    std::string temp;
    HANDLE h = win32::CreateTemporaryBeside(path, temp);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = win32::WriteAll(h, text.data(), text.size());
    if (!CloseHandle(h) && ok) {
        win32::CaptureLastError();
        ok = false;
    }
    // The temporary file was made hidden; the replacement is an ordinary file.
    if (ok && SetFileAttributesA(temp.c_str(), attrs != INVALID_FILE_ATTRIBUTES ? attrs : FILE_ATTRIBUTE_NORMAL) &&
        MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    if (ok) win32::CaptureLastError();
    win32::DiscardTemporary(temp);
    return false;
}

}  // namespace plat
