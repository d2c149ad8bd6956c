// Win32 only: GetFullPathNameW and GetDriveTypeW.
#include "platform/network_share.h"

#include <windows.h>

#include <vector>

#include "platform/win32/wide.h"

namespace plat {

bool OnNetworkShare(const std::string& path) {
    // An empty path stands for the current directory. A path that cannot be resolved is answered
    // with false.
    const std::wstring wide = win32::Wide(path.empty() ? std::string(".") : path);
    // With no buffer the call returns the size it needs, terminator included.
    const DWORD need = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (need == 0) return false;
    std::vector<wchar_t> full(need + 1);
    if (GetFullPathNameW(wide.c_str(), need + 1, full.data(), nullptr) == 0) return false;
    const std::wstring text(full.data());
    // The long UNC form is tested first, because it also begins with the plain long prefix that
    // the next tests look for.
    if (text.rfind(L"\\\\?\\UNC\\", 0) == 0) return true;
    if (text.rfind(L"\\\\?\\", 0) != 0 && text.rfind(L"\\\\", 0) == 0) return true;
    // "\\?\C:\x" becomes "C:\x", so the drive letter stands at the front in both forms.
    const std::wstring drive = text.rfind(L"\\\\?\\", 0) == 0 ? text.substr(4) : text;
    if (drive.size() < 2 || drive[1] != L':') return false;
    // GetDriveTypeW wants a root with its trailing backslash, such as "Z:\".
    return GetDriveTypeW((drive.substr(0, 2) + L"\\").c_str()) == DRIVE_REMOTE;
}

}  // namespace plat
