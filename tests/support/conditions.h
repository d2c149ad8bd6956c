// Named conditions for platform-specific expectations, so test bodies read
// "if (!HasDrives()) GTEST_SKIP()" rather than carrying #ifdefs.
#pragma once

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
// A program can be run as an ordinary user, for whom permissions hold: on
// POSIX as the user running the tests, or as "nobody" when that is root.
// Wine run by root reads every file, so the Windows build has none.
inline bool CanRunAsOrdinaryUser() { return !IsWindowsBuild(); }
// Another program can hold a shared lock on a file that leaves it readable
// to all (POSIX flock and fcntl read locks, which are advisory).
inline bool HasReadLocks() { return !IsWindowsBuild(); }

}  // namespace ts
