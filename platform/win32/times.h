// Win32 only: FILETIME as the platform's file time.
#pragma once
#include <windows.h>

#include "platform/file_time.h"

namespace plat::win32 {

inline FileTime FileTimeOf(const FILETIME& utc) {
    return FileTime{static_cast<std::int64_t>((static_cast<std::uint64_t>(utc.dwHighDateTime) << 32) |
                                              utc.dwLowDateTime)};
}

}  // namespace plat::win32
