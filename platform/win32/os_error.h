// Win32 only: recording GetLastError and the small helpers the win32 files share.
#pragma once
#include <windows.h>

#include <string>

namespace plat::win32 {

// Records GetLastError() as the platform's error.
void CaptureLastError();
// The directory part of a path, up to and including its last separator
// ("" when it has none).
std::string DirectoryOf(const std::string& path);
// Creates a new hidden file in the directory of path, open for writing; its
// name goes to tempPath. INVALID_HANDLE_VALUE (error recorded) on failure.
HANDLE CreateTemporaryBeside(const std::string& path, std::string& tempPath);
// Writes all n bytes; false (error recorded) on failure.
bool WriteAll(HANDLE h, const char* data, std::size_t n);
// Deletes a temporary file, keeping the error already recorded.
void DiscardTemporary(const std::string& tempPath);

}  // namespace plat::win32
