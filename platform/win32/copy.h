// Win32 only: the file copy through a temporary file, and file identity.
#pragma once
#include <windows.h>

#include <string>

#include "platform/file_system.h"

namespace plat::win32 {

// CopyOneFile's contract (file_system.h). On success copied holds what the
// source was when its data was read, for a move to check before it deletes.
bool CopyViaTemporary(const std::string& source, const std::string& target, const ListedTarget& listed,
                      Flush flush, BY_HANDLE_FILE_INFORMATION* copied = nullptr);

// Volume serial number and file index of a file or directory (error recorded
// on failure).
bool IdentityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& info);
inline bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}
// One file that kept its size and last-write time.
bool Unchanged(const BY_HANDLE_FILE_INFORMATION& before, const BY_HANDLE_FILE_INFORMATION& after);
// Whether what a listing showed is still the file info describes.
bool StillListed(const BY_HANDLE_FILE_INFORMATION& info, const ListedFile& listed);

}  // namespace plat::win32
