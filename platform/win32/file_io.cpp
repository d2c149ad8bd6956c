// Win32 only: CreateFileW/ReadFile/WriteFile/CloseHandle and the replace-by-MoveFileExW of a whole file.
#include "platform/file_io.h"

#include <windows.h>

#include "platform/error.h"
#include "platform/win32/handle.h"
#include "platform/win32/os_error.h"
#include "platform/win32/temporary.h"
#include "platform/win32/wide.h"

namespace plat {

// Wraps one Windows file handle for reading, appending and writing, and replaces a whole file
// through a temporary one. Opening runs through OpenHandle, which stores a handle only on success;
// reads, writes and Close then work on that handle and refuse when none is open. Failures leave
// their code in the shared last error, which Open turns into its Result. ReplaceFileContents uses
// no File object: it writes beside the target, closes, then renames over it.
File::~File() {
    if (IsOpen()) CloseHandle(handle_);
}

namespace {

// The handle of the file opened as mode asks, or none with the error set.
bool OpenHandle(const std::string& path, File::Mode mode, NativeFile& handle) {
    using Mode = File::Mode;
    DWORD access = GENERIC_READ, disposition = OPEN_EXISTING;
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    if (mode == Mode::Create) access = GENERIC_WRITE, disposition = CREATE_ALWAYS, share = FILE_SHARE_READ;
    if (mode == Mode::Append) access = GENERIC_WRITE, share = FILE_SHARE_READ;
    // Unlike Append, which fails on a missing file, this mode creates it.
    if (mode == Mode::AppendRegular) access = GENERIC_WRITE, share = FILE_SHARE_READ, disposition = OPEN_ALWAYS;
    win32::Handle h(CreateFileW(win32::SystemPath(path).c_str(), access, share, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.ok()) {
        win32::CaptureLastError();
        return false;
    }
    if ((mode == Mode::ReadListed || mode == Mode::AppendRegular) && GetFileType(h.get()) != FILE_TYPE_DISK) {
        SetError(err::InvalidFunction);
        return false;
    }
    // 0xFFFFFFFF is also the valid end position of a file of 4,294,967,295 bytes, so the last
    // error decides whether the seek failed.
    if ((mode == Mode::Append || mode == Mode::AppendRegular) && SetFilePointer(h.get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR) {
        win32::CaptureLastError();
        return false;
    }
    handle = h.release();
    return true;
}

}  // namespace

// An already open file is closed first and that result is dropped; if the new open fails, the
// object stays closed.
Result File::Open(const std::string& path, Mode mode) {
    if (IsOpen()) Close();
    return Result::OfLastCall(OpenHandle(path, mode, handle_));
}

Result File::OpenIn(const OpenDirectory*, const std::string&, const std::string& path, Mode mode) {
    return Open(path, mode);
}

std::optional<FileIdentity> File::Identity() const {
    BY_HANDLE_FILE_INFORMATION info;
    if (!IsOpen() || !GetFileInformationByHandle(handle_, &info)) {
        win32::CaptureLastError();
        return std::nullopt;
    }
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

long long File::Read(void* buf, std::size_t n) {
    if (!IsOpen()) {
        SetError(err::InvalidHandle);
        return -1;
    }
    // ReadFile takes a 32-bit count, so one call reads at most 1 GiB: a 3 GiB request needs
    // repeated calls. Zero means the end of the file.
    const DWORD chunk = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
    DWORD got = 0;
    if (!ReadFile(handle_, buf, chunk, &got, nullptr)) {
        win32::CaptureLastError();
        return -1;
    }
    return got;
}

long long File::ReadAt(void* buf, std::size_t n, std::uint64_t offset) {
    if (!IsOpen()) {
        SetError(err::InvalidHandle);
        return -1;
    }
    const DWORD chunk = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
    // The offset is split into halves: 5 GiB (0x140000000) gives OffsetHigh 1 and Offset
    // 0x40000000. On a synchronous handle this read also moves the file position, so a later Read
    // continues after it.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(handle_, buf, chunk, &got, &at)) {
        // A synchronous read from an offset at or past the end says so.
        if (GetLastError() == ERROR_HANDLE_EOF) return 0;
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
    win32::Handle h(handle_);
    // Cleared before closing, so that even after a failed close the destructor does not close the
    // handle again.
    handle_ = kNoFile;
    if (h.Close()) return true;
    win32::CaptureLastError();
    return false;
}

bool ReplaceFileContents(const std::string& path, const std::string& text, Hidden hidden) {
    const std::wstring wpath = win32::SystemPath(path);
    const DWORD attrs = GetFileAttributesW(wpath.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        SetError(err::AccessDenied);
        return false;
    }
    std::string temp;
    win32::Handle h = win32::CreateTemporaryBeside(path, temp);
    if (!h.ok()) return false;
    bool ok = win32::WriteAll(h.get(), text.data(), text.size());
    // Close runs even after a failed write, but its error is recorded only if the write succeeded,
    // keeping the first cause.
    if (!h.Close() && ok) {
        win32::CaptureLastError();
        ok = false;
    }
    // The temporary file was made hidden; the replacement is an ordinary file.
    const std::wstring wtemp = win32::SystemPath(temp);
    DWORD kept = attrs != INVALID_FILE_ATTRIBUTES ? attrs : FILE_ATTRIBUTE_NORMAL;
    // FILE_ATTRIBUTE_NORMAL is valid only alone, so it gives way to the hidden bit: 0x80 becomes
    // 0x02.
    if (hidden == Hidden::Yes) kept = (kept & ~DWORD{FILE_ATTRIBUTE_NORMAL}) | FILE_ATTRIBUTE_HIDDEN;
    if (ok && SetFileAttributesW(wtemp.c_str(), kept) &&
        MoveFileExW(wtemp.c_str(), wpath.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    // Recorded before the temporary file is discarded, since that cleanup can overwrite the
    // system's last error.
    if (ok) win32::CaptureLastError();
    win32::DiscardTemporary(temp);
    return false;
}

bool ReadersBlockReplace() { return true; }

}  // namespace plat
