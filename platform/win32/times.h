// Win32 only: FILETIME to the packed local DOS date and time.
#pragma once
#include <windows.h>

#include "platform/dos_time.h"

namespace plat::win32 {

inline DosDateTime LocalDosTime(const FILETIME& utc) {
    FILETIME local = utc;
    FileTimeToLocalFileTime(&utc, &local);
    DosDateTime d;
    if (FileTimeToDosDateTime(&local, &d.date, &d.time)) return d;
    // Outside 1980..2107 the system call refuses; the packing clamps.
    SYSTEMTIME st;
    if (!FileTimeToSystemTime(&local, &st)) return PackDosDateTime({2107, 12, 31, 23, 59, 58});
    return PackDosDateTime({st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond});
}

}  // namespace plat::win32
