// Win32 side of the fixture builder: times, attributes and path syntax; paths
// reach the system through the wide calls in the long form.
#include "tests/support/fixture.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace ts {

char Sep() { return '\\'; }

// "/tmp/a" becomes "Z:\tmp\a", Z: being the drive on which Wine shows its host's root. Every path
// that does not start with "/" comes back unchanged.
std::string HostPath(const std::string& path) {
    if (path.empty() || path[0] != '/') return path;
    std::string p = "Z:" + path;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

fs::path FsPath(const std::string& utf8) {
    std::string p = utf8;
    // The long form, so that no length limit applies and "aux.txt" or "nul"
    // name files rather than devices.
    if (p.size() > 2 && p[1] == ':') {
        // The system does not turn "/" into "\" after the long prefix, so it is done here:
        // "C:/a/b" becomes "\\?\C:\a\b". A path without a drive stays as it is, since the prefix
        // takes only full paths.
        std::replace(p.begin(), p.end(), '/', '\\');
        p = "\\\\?\\" + p;
    }
    // As char8_t the bytes are read as UTF-8; as plain char they would be read in the code page.
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(p.data()), p.size()));
}

// Through the wide calls in the long form, which reach trees deeper than the
// short limit; the library's own removal stops there.
void RemoveTree(const std::string& path) {
    const std::wstring top = FsPath(path).wstring();
    const DWORD attrs = GetFileAttributesW(top.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) return;
    // A read-only entry cannot be deleted, so its attributes are cleared first.
    SetFileAttributesW(top.c_str(), FILE_ATTRIBUTE_NORMAL);
    // A link is removed itself and never entered, so what it leads to stays. DeleteFileW refuses a
    // directory link, which RemoveDirectoryW then takes away.
    if (!(attrs & FILE_ATTRIBUTE_DIRECTORY) || (attrs & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (!DeleteFileW(top.c_str())) RemoveDirectoryW(top.c_str());
        return;
    }
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((top + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // The child's path already begins with the long prefix, so its second character is no
            // colon and FsPath adds no second prefix.
            if (name != L"." && name != L"..") RemoveTree(Utf8Of(fs::path(top + L"\\" + name)));
        } while (FindNextFileW(search, &found));
        // The search is closed before the directory is removed, because an open handle would hold
        // the directory back.
        FindClose(search);
    }
    RemoveDirectoryW(top.c_str());
}

namespace {

constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;

// Sets only the last write time; the null arguments leave the creation and access times alone. A
// read-only entry is made writable for the call and then gets its old attributes back.
void SetFileTimeTo(const std::string& path, const FILETIME& utc) {
    DWORD attrs = GetFileAttributesW(FsPath(path).c_str());
    bool ro = attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY);
    if (ro) SetFileAttributesW(FsPath(path).c_str(), attrs & ~FILE_ATTRIBUTE_READONLY);
    // CreateFileW opens a directory only with FILE_FLAG_BACKUP_SEMANTICS, so this flag lets the
    // time of directories be set too.
    HANDLE h = CreateFileW(FsPath(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot set time of " + path);
    SetFileTime(h, nullptr, nullptr, &utc);
    CloseHandle(h);
    if (ro) SetFileAttributesW(FsPath(path).c_str(), attrs);
}

// The conversion uses the daylight-saving offset in force now, not the one at the given date.
// TimeOf converts back by the same rule, so a time set by SetTime reads the same there on either
// side of a clock change.
FILETIME UtcOfLocal(int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    FILETIME local, utc;
    SystemTimeToFileTime(&st, &local);
    LocalFileTimeToFileTime(&local, &utc);
    return utc;
}

}  // namespace

std::int64_t UnixTimeOfLocal(int year, int month, int day, int hour, int minute, int second) {
    const FILETIME utc = UtcOfLocal(year, month, day, hour, minute, second);
    const auto ticks = static_cast<std::int64_t>((static_cast<std::uint64_t>(utc.dwHighDateTime) << 32) | utc.dwLowDateTime);
    // A FILETIME counts steps of 100 nanoseconds from 1601, so 10000000 of them make a second; the
    // fraction is dropped.
    return ticks / 10000000 - kSecondsFrom1601To1970;
}

void SetUnixTime(const std::string& path, std::int64_t seconds, long nanoseconds) {
    // Nanoseconds below a full step of 100 are lost: 0 seconds and 250 nanoseconds give
    // 116444736000000002.
    const auto ticks = static_cast<std::uint64_t>((seconds + kSecondsFrom1601To1970) * 10000000 + nanoseconds / 100);
    FILETIME utc;
    utc.dwLowDateTime = static_cast<DWORD>(ticks);
    utc.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    SetFileTimeTo(path, utc);
}

void SetTime(const std::string& path, int year, int month, int day, int hour, int minute,
             int second) {
    SetFileTimeTo(path, UtcOfLocal(year, month, day, hour, minute, second));
}

TimeZone::TimeZone(const std::string& zone) {
    if (const char* tz = std::getenv("TZ")) {
        had_ = true;
        saved_ = tz;
    }
    _putenv_s("TZ", zone.c_str());
}

// An empty value makes _putenv_s remove the variable, so a TZ that was not set before is unset
// again.
TimeZone::~TimeZone() { _putenv_s("TZ", had_ ? saved_.c_str() : ""); }

std::string TimeOf(const std::string& path) {
    char buf[64];
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(FsPath(path).c_str(), GetFileExInfoStandard, &data)) return "?";
    FILETIME local;
    SYSTEMTIME st;
    FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
    FileTimeToSystemTime(&local, &st);
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour,
                  st.wMinute, st.wSecond);
    return buf;
}

void SetReadOnly(const std::string& path, bool readOnly) {
    DWORD attrs = GetFileAttributesW(FsPath(path).c_str());
    attrs = readOnly ? (attrs | FILE_ATTRIBUTE_READONLY) : (attrs & ~FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(FsPath(path).c_str(), attrs);
}

void SetHidden(const std::string& path) {
    SetFileAttributesW(FsPath(path).c_str(), GetFileAttributesW(FsPath(path).c_str()) | FILE_ATTRIBUTE_HIDDEN);
}

bool IsHidden(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(FsPath(path).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set and would pass for hidden, so it is ruled out
    // first; a missing file counts as not hidden.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
}

void SetSystem(const std::string& path) {
    SetFileAttributesW(FsPath(path).c_str(), GetFileAttributesW(FsPath(path).c_str()) | FILE_ATTRIBUTE_SYSTEM);
}

}  // namespace ts
