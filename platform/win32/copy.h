// Win32 only: the file copy through a temporary file, and file identity.
#pragma once
#include <windows.h>

#include <string>

namespace plat::win32 {

// Copies source to a hidden temporary file in the target's directory, gives it
// the source's last-write time and attributes and moves it over target. Fails
// with 32 (sharing violation) when both name the same file and with 5 (access
// denied) when the target is read-only or a directory, touching nothing.
bool CopyViaTemporary(const std::string& source, const std::string& target);

// Volume serial number and file index of a file or directory (error recorded
// on failure).
bool IdentityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& info);
inline bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace plat::win32
