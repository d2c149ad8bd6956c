// Win32 only: CreateFileW/ReadFile/WriteFile/SetFileTime/FlushFileBuffers/MoveFileExW for one file copy
// (DeviceIoControl for a sparse one), and file identity.
#include "platform/win32/copy.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <memory>

#include "platform/copy_watch.h"
#include "platform/dir_search.h"
#include "platform/error.h"
#include "platform/scratch.h"
#include "platform/win32/handle.h"
#include "platform/win32/os_error.h"
#include "platform/win32/temporary.h"
#include "platform/win32/times.h"
#include "platform/win32/wide.h"

namespace plat::win32 {

namespace {

constexpr DWORD kBlock = 1 << 20;


std::uint64_t SizeOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

// The whole size, and no more: an end before it is no copy (31).
bool CopyPlain(HANDLE in, HANDLE out, std::uint64_t size) {
    const ScratchBuffer scratch(kBlock);
    char* const buffer = reinterpret_cast<char*>(scratch.Data());
    std::uint64_t copied = 0;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, buffer, kBlock, &got, nullptr)) {
            CaptureLastError();
            return false;
        }
        if (got == 0) break;
        if (!WriteAll(out, buffer, got)) return false;
        copied += got;
        NoteBlockCopied(got);
    }
    if (copied == size) return true;
    SetError(err::GeneralFailure);
    return false;
}

OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

// Bytes [from, to) of in to the same place in out.
bool CopyRange(HANDLE in, HANDLE out, std::uint64_t from, std::uint64_t to) {
    const ScratchBuffer scratch(kBlock);
    char* const buffer = reinterpret_cast<char*>(scratch.Data());
    while (from < to) {
        const DWORD want = to - from < kBlock ? static_cast<DWORD>(to - from) : kBlock;
        DWORD got = 0, put = 0;
        OVERLAPPED readAt = At(from);
        if (!ReadFile(in, buffer, want, &got, &readAt) || got == 0) return false;
        OVERLAPPED writeAt = At(from);
        if (!WriteFile(out, buffer, got, &put, &writeAt) || put != got) return false;
        NoteBlockCopied(got);
        from += got;
    }
    return true;
}

enum class Sparse { Done, Failed, Unsupported };

// A sparse source: the target is made sparse too and only the ranges the
// file system has allocated are copied, so the copy takes no more room than
// its source. Unsupported, with nothing copied, where the system cannot.
Sparse CopyAllocatedRanges(HANDLE in, HANDLE out, const BY_HANDLE_FILE_INFORMATION& src) {
    const std::uint64_t size = SizeOf(src);
    DWORD bytes = 0;
    if (!(src.dwFileAttributes & FILE_ATTRIBUTE_SPARSE_FILE) ||
        !DeviceIoControl(out, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &bytes, nullptr))
        return Sparse::Unsupported;
    FILE_ALLOCATED_RANGE_BUFFER query{}, ranges[64];
    query.Length.QuadPart = static_cast<LONGLONG>(size);
    std::uint64_t done = 0;
    for (bool more = true; more;) {
        const BOOL ok = DeviceIoControl(in, FSCTL_QUERY_ALLOCATED_RANGES, &query, sizeof query, ranges, sizeof ranges,
                                        &bytes, nullptr);
        more = !ok && GetLastError() == ERROR_MORE_DATA;
        if (!ok && !more) return done == 0 ? Sparse::Unsupported : Sparse::Failed;
        const DWORD count = bytes / sizeof ranges[0];
        const std::uint64_t before = done;
        for (DWORD i = 0; i < count; ++i) {
            const auto from = static_cast<std::uint64_t>(ranges[i].FileOffset.QuadPart);
            const std::uint64_t end = from + static_cast<std::uint64_t>(ranges[i].Length.QuadPart);
            const std::uint64_t to = end < size ? end : size;
            if (from >= to) continue;
            if (from > done) NoteBlockCopied(from - done);
            if (!CopyRange(in, out, from, to)) return Sparse::Failed;
            done = to;
        }
        if (more && done == before) return Sparse::Failed;  // no way forward
        if (count > 0) {
            const auto next = static_cast<LONGLONG>(done);
            query.Length.QuadPart -= next - query.FileOffset.QuadPart;
            query.FileOffset.QuadPart = next;
        }
    }
    if (done < size) NoteBlockCopied(size - done);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(out, end, nullptr, FILE_BEGIN) && SetEndOfFile(out) ? Sparse::Done : Sparse::Failed;
}

bool CopyData(HANDLE in, HANDLE out, const BY_HANDLE_FILE_INFORMATION& src) {
    switch (CopyAllocatedRanges(in, out, src)) {
        case Sparse::Done: return true;
        case Sparse::Failed: CaptureLastError(); return false;
        case Sparse::Unsupported: return CopyPlain(in, out, SizeOf(src));
    }
    return false;
}

// What the target's name leads to when the copy begins.
struct TargetState {
    bool exists = false;
    BY_HANDLE_FILE_INFORMATION info{};
};

// False, with the error set, when the target may not be written as asked.
// Any file that answers to the name counts: another letter case, a short
// name, a hidden or system file.
bool CheckTarget(const BY_HANDLE_FILE_INFORMATION& src, const std::string& target, const ListedTarget& listed,
                 TargetState& state) {
    const DWORD attrs = GetFileAttributesW(SystemPath(target).c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) return true;
    state.exists = IdentityOf(target, state.info);
    if (state.exists && SameFile(state.info, src)) {
        SetError(err::SharingViolation);
        return false;
    }
    if (attrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) {
        SetError(err::AccessDenied);
        return false;
    }
    if (!state.exists || !listed || !StillListed(state.info, *listed)) {
        SetError(err::FileExists);
        return false;
    }
    return true;
}

// Data, times and (asked for) the flush into the temporary file, which is
// then closed. The access time goes along with the last-write time, as on
// POSIX: a change of the write time alone is lost on some file systems
// (exFAT through FUSE takes no time change that leaves the access time out).
bool Fill(HANDLE in, Handle& out, const BY_HANDLE_FILE_INFORMATION& src, Flush flush) {
    if (!CopyData(in, out.get(), src)) return false;
    if (!SetFileTime(out.get(), nullptr, &src.ftLastAccessTime, &src.ftLastWriteTime) ||
        (flush != Flush::No && !FlushFileBuffers(out.get())) || !out.Close()) {
        CaptureLastError();
        return false;
    }
    return true;
}

// The file at path, opened anew, holds exactly the size bytes of in (31 when not).
bool ReadsBackAs(HANDLE in, std::uint64_t size, const std::string& path) {
    Handle back(CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!back.ok()) {
        CaptureLastError();
        return false;
    }
    const ScratchBuffer mine(kBlock), theirs(kBlock);
    char* const a = reinterpret_cast<char*>(mine.Data());
    char* const b = reinterpret_cast<char*>(theirs.Data());
    for (std::uint64_t pos = 0;;) {
        DWORD got = 0, have = 0;
        if (!ReadFile(back.get(), b, kBlock, &got, nullptr)) {
            CaptureLastError();
            return false;
        }
        if (got == 0 && pos == size) return true;
        if (got == 0 || got > size - pos) break;
        OVERLAPPED at = At(pos);
        if (!ReadFile(in, a, got, &have, &at)) {
            CaptureLastError();
            return false;
        }
        if (have != got || std::memcmp(a, b, got) != 0) break;
        pos += got;
    }
    SetError(err::GeneralFailure);
    return false;
}

// Copies into a new temporary file until the source stays the same from the
// first byte to the last; a source that changed is read once more.
bool CopyUnchanged(HANDLE in, BY_HANDLE_FILE_INFORMATION& src, const std::string& target, Flush flush,
                   std::string& tempPath) {
    for (int attempt = 0;; ++attempt) {
        Handle out(CreateTemporaryBeside(target, tempPath));
        if (!out.ok()) return false;
        BY_HANDLE_FILE_INFORMATION after;
        bool ok = Fill(in, out, src, flush);
        if (ok && !GetFileInformationByHandle(in, &after)) {
            CaptureLastError();
            ok = false;
        }
        if (ok && Unchanged(src, after) &&
            (flush != Flush::ToShare || ReadsBackAs(in, SizeOf(src), tempPath)))
            return true;
        if (ok && Unchanged(src, after)) {
            DiscardTemporary(tempPath);
            return false;
        }
        if (ok) SetError(err::SharingViolation);
        if (out.ok()) static_cast<void>(out.Close());
        DiscardTemporary(tempPath);
        if (!ok || attempt == 1 || SetFilePointer(in, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
            return false;
        src = after;
    }
}

// A new name never replaces a file; a listed one is replaced only while the
// name still leads to it.
bool Publish(const std::string& tempPath, const std::string& target, const TargetState& was, Flush flush) {
    DWORD how = flush == Flush::ToDisk ? MOVEFILE_WRITE_THROUGH : 0;
    if (was.exists) {
        BY_HANDLE_FILE_INFORMATION now;
        if (!IdentityOf(target, now) || !SameFile(now, was.info) || !Unchanged(was.info, now)) {
            SetError(err::FileExists);
            return false;
        }
        how |= MOVEFILE_REPLACE_EXISTING;
    }
    if (MoveFileExW(SystemPath(tempPath).c_str(), SystemPath(target).c_str(), how)) return true;
    const DWORD e = GetLastError();
    if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS) SetError(err::FileExists);
    else CaptureLastError();
    return false;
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

bool Unchanged(const BY_HANDLE_FILE_INFORMATION& before, const BY_HANDLE_FILE_INFORMATION& after) {
    return SameFile(before, after) && SizeOf(before) == SizeOf(after) &&
           CompareFileTime(&before.ftLastWriteTime, &after.ftLastWriteTime) == 0;
}

bool StillListed(const BY_HANDLE_FILE_INFORMATION& info, const ListedFile& listed) {
    return SizeOf(info) == listed.size && FileTimeOf(info.ftLastWriteTime) == listed.lastWrite;
}

bool CopyViaTemporary(const std::string& source, const std::string& target, const ListedTarget& listed,
                      Flush flush, BY_HANDLE_FILE_INFORMATION* copied) {
    Handle in(CreateFileW(SystemPath(source).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    BY_HANDLE_FILE_INFORMATION src;
    if (!in.ok() || !GetFileInformationByHandle(in.get(), &src)) {
        CaptureLastError();
        return false;
    }
    if (GetFileType(in.get()) != FILE_TYPE_DISK) {
        SetError(err::InvalidFunction);
        return false;
    }
    TargetState was;
    if (!CheckTarget(src, target, listed, was)) return false;
    std::string tempPath;
    if (!CopyUnchanged(in.get(), src, target, flush, tempPath)) return false;
    const DWORD attrs = src.dwFileAttributes & ~FILE_ATTRIBUTE_DIRECTORY;
    if (!SetFileAttributesW(SystemPath(tempPath).c_str(), attrs ? attrs : FILE_ATTRIBUTE_NORMAL)) {
        CaptureLastError();
        DiscardTemporary(tempPath);
        return false;
    }
    if (!Publish(tempPath, target, was, flush)) {
        DiscardTemporary(tempPath);
        return false;
    }
    if (copied) *copied = src;
    return true;
}

}  // namespace plat::win32

namespace plat {

bool SameFile(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return win32::IdentityOf(a, ia) && win32::IdentityOf(b, ib) && win32::SameFile(ia, ib);
}

int RemoveLeftoverTemporaries(const std::string& dir) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(win32::SystemPath(dir + ".~tf*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int removed = 0;
    do {
        const std::string name = win32::Utf8FromWide(found.cFileName);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsCopyTemporaryName(name)) continue;
        const std::wstring path = win32::SystemPath(dir + name);
        if (DeleteFileW(path.c_str())) {
            ++removed;
            continue;
        }
        // A read-only leftover loses its attributes first; a temporary that a
        // live copy holds open (it refuses every sharing) stays as it is.
        if (GetLastError() != ERROR_ACCESS_DENIED) continue;
        const HANDLE probe = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (probe == INVALID_HANDLE_VALUE) continue;
        CloseHandle(probe);
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (DeleteFileW(path.c_str())) ++removed;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return removed;
}

}  // namespace plat
