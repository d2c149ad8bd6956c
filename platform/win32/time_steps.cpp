// Win32 only: GetVolumePathNameW and GetVolumeInformationW.
#include "platform/time_steps.h"

#include <windows.h>

#include <cwchar>

#include "platform/win32/wide.h"

namespace plat {

// Tells whether the volume holding dir has a FAT-family file system. An empty dir means the
// current one, and a failed query answers false.
bool TimesInTwoSecondSteps(const std::string& dir) {
    const std::wstring path = win32::SystemPath(dir.empty() ? std::string(".") : dir);
    wchar_t root[MAX_PATH + 1];
    if (!GetVolumePathNameW(path.c_str(), root, MAX_PATH)) return false;
    wchar_t type[MAX_PATH + 1];
    if (!GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, type, MAX_PATH)) return false;
    // The prefix covers "FAT" and "FAT32"; "exFAT" does not begin with it and is compared by
    // itself.
    return _wcsnicmp(type, L"FAT", 3) == 0 || _wcsicmp(type, L"exFAT") == 0;
}

}  // namespace plat
