// Win32: every file system of Windows compares names without regard to case;
// MoveFileExW renames, by way of a name of its own (a case-only rename is
// refused where the system takes the new name for the old file).
#include "platform/case_folding.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/error.h"
#include "platform/win32/os_error.h"
#include "platform/win32/wide.h"

namespace plat {

namespace {

bool Rename(const std::string& from, const std::string& to) {
    if (MoveFileExW(win32::SystemPath(from).c_str(), win32::SystemPath(to).c_str(), 0)) return true;
    const DWORD e = GetLastError();
    if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS) SetError(err::FileExists);
    else win32::CaptureLastError();
    return false;
}

std::string HoldingName() {
    static std::atomic<unsigned> count{0};
    return ".~tn" + std::to_string(GetCurrentProcessId()) + "." + std::to_string(count++);
}

}  // namespace

bool NamesFoldCase(const std::string&) { return true; }

bool RespellName(const std::string& dir, const std::string& from, const std::string& to) {
    const std::string hold = dir + HoldingName();
    if (!Rename(dir + from, hold)) return false;
    if (Rename(hold, dir + to)) return true;
    const unsigned error = LastError();
    (void)Rename(hold, dir + from);
    SetError(error);
    return false;
}

}  // namespace plat
