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
// A writable directory on another file system than path (POSIX: /dev/shm when
// it is a file system of its own), or "" when there is none.
std::string OtherFileSystemThan(const std::string& path);
// A program can be run as an ordinary user, for whom permissions hold: on
// POSIX as the user running the tests, or as "nobody" when that is root.
// Wine run by root reads every file, so the Windows build has none.
inline bool CanRunAsOrdinaryUser() { return !IsWindowsBuild(); }
// Another program can hold a shared lock on a file that leaves it readable
// to all (POSIX flock and fcntl read locks, which are advisory).
inline bool HasReadLocks() { return !IsWindowsBuild(); }

}  // namespace ts
