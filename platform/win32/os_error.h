// Win32 only: recording GetLastError and whole writes to a handle.
#pragma once
#include <windows.h>

#include <cstddef>

namespace plat::win32 {

// Records GetLastError() as the platform's error.
void CaptureLastError();
// Writes all n bytes; false (error recorded) on failure.
[[nodiscard]] bool WriteAll(HANDLE h, const char* data, std::size_t n);

}  // namespace plat::win32
