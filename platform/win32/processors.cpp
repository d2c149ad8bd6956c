// Win32 only: GetProcessAffinityMask, and GetFullPathNameW with GetDriveTypeW
// for a path's drive.
#include "platform/processors.h"

#include <windows.h>

#include <bitset>
#include <climits>

#include "platform/win32/wide.h"

namespace plat {

namespace {

bool TwoSeparators(const std::wstring& p) {
    return p.size() >= 2 && (p[0] == L'\\' || p[0] == L'/') && (p[1] == L'\\' || p[1] == L'/');
}

// "\\server\share\..." or its long form "\\?\UNC\server\share\...".
bool IsUncPath(const std::wstring& p) {
    if (p.rfind(L"\\\\?\\UNC\\", 0) == 0) return true;
    // "\\?\C:\x" and "\\.\" paths also begin with two separators, so they must be ruled out before
    // TwoSeparators is asked.
    if (p.rfind(L"\\\\?\\", 0) == 0 || p.rfind(L"\\\\.\\", 0) == 0) return false;
    return TwoSeparators(p);
}

std::wstring FullPath(const std::wstring& path) {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
        if (n == 0) return {};
        // On success n leaves out the terminator and is below the size; when the buffer is too
        // small, n is the size needed with the terminator, so one resize normally suffices.
        if (n < buf.size()) return buf.substr(0, n);
        buf.resize(n);
    }
}

}  // namespace

unsigned DescriptorLimit() { return UINT_MAX; }

// Counts the bits of the process's affinity mask: 0x0F gives 4. A failed call or an empty mask
// falls back to the system's processor count, and the result is at least 1.
unsigned UsableProcessors() {
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<unsigned>(std::bitset<sizeof(DWORD_PTR) * 8>(process).count());
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

// Tests the path as given first, then its full form, because a relative path shows its drive or
// share only once resolved.
FileSystemReach ReachOf(const std::string& path) {
    const std::wstring given = win32::Wide(path.empty() ? std::string(".") : path);
    if (IsUncPath(given)) return FileSystemReach::Network;
    std::wstring full = FullPath(given);
    // Turns "\\?\C:\x" into "C:\x", so that the drive letter is at index 0 and the colon at 1 for
    // the tests below.
    if (full.rfind(L"\\\\?\\", 0) == 0 && !IsUncPath(full)) full = full.substr(4);
    if (IsUncPath(full)) return FileSystemReach::Network;
    // A path without a drive letter, or one that could not be resolved, counts as local.
    if (full.size() < 2 || full[1] != L':') return FileSystemReach::Local;
    const wchar_t root[] = {full[0], L':', L'\\', 0};
    return GetDriveTypeW(root) == DRIVE_REMOTE ? FileSystemReach::Network : FileSystemReach::Local;
}

}  // namespace plat
