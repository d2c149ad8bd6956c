// Win32: every file system of Windows compares names without regard to case,
// and MoveFileExW renames a file to another spelling of its name.
#include "platform/case_folding.h"

#include <windows.h>

#include "platform/error.h"
#include "platform/win32/wide.h"

namespace plat {

bool NamesFoldCase(const std::string&) { return true; }

bool RespellName(const std::string& dir, const std::string& from, const std::string& to) {
    if (MoveFileExW(win32::SystemPath(dir + from).c_str(), win32::SystemPath(dir + to).c_str(), 0)) return true;
    const DWORD e = GetLastError();
    if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS) SetError(err::FileExists);
    else win32::CaptureLastError();
    return false;
}

}  // namespace plat
