// Win32 only: FILETIME to the packed local DOS date and time.
#pragma once
#include <windows.h>

#include "platform/dos_time.h"

namespace plat::win32 {

// The packing is done here rather than by FileTimeToDosDateTime, which under
// Wine wraps years after 2107 around instead of refusing them.
inline DosDateTime LocalDosTime(const FILETIME& utc) {
    FILETIME local = utc;
    FileTimeToLocalFileTime(&utc, &local);
    SYSTEMTIME st;
    if (!FileTimeToSystemTime(&local, &st)) return PackDosDateTime({2107, 12, 31, 23, 59, 58});
    return PackDosDateTime({st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond});
}

}  // namespace plat::win32
