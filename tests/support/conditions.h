// Named conditions for platform-specific expectations, so test bodies read
// "if (!HasDrives()) GTEST_SKIP()" rather than carrying #ifdefs.
#pragma once
#include <string>

namespace ts {

// The Windows build (run under Wine here).
bool IsWindowsBuild();
// Paths may carry a drive prefix such as "C:".
inline bool HasDrives() { return IsWindowsBuild(); }
// Batch files can be run through cmd.exe.
inline bool HasCommandInterpreter() { return IsWindowsBuild(); }
// The running user is exempt from permission checks (root on POSIX), so a
// read-only directory can still be written into.
bool IgnoresPermissions();
// Names that differ only in letter case are one name (Windows); on POSIX they
// are two files.
inline bool NamesIgnoreCase() { return IsWindowsBuild(); }
// A file can carry a hidden attribute apart from its name (Windows).
inline bool HasHiddenAttribute() { return IsWindowsBuild(); }
// A name may hold "*" and "?" (POSIX); Windows refuses them.
inline bool NamesMayHoldWildcards() { return !IsWindowsBuild(); }
// A directory search tells each entry's device and inode (POSIX); a Windows
// search does not, so the identity is asked for by path.
inline bool SearchTellsIdentity() { return !IsWindowsBuild(); }
// A writable directory on another file system than path (POSIX: /dev/shm when
// it is a file system of its own), or "" when there is none.
std::string OtherFileSystemThan(const std::string& path);

}  // namespace ts
