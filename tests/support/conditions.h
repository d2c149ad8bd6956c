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
// A directory can be made unreadable to the program under test: the tests
// run it as an ordinary user (see special_trees.h), which root can switch
// to. The Windows build under Wine has no way to take read access away.
bool CanMakeUnreadableDirectories();
// The program can be run with bind mounts of its own (root on Linux, with
// mount namespaces allowed).
bool CanBindMount();
// Directory links can be made and are seen as links by the program.
bool HasDirectoryLinks();
// The program reaches paths longer than the system's path limit (POSIX; the
// Windows build's long-path form is a separate piece of work).
bool ReachesPathsOfAnyLength();
// A file can be made unreadable to the program under test, in the same way
// as a directory (CanMakeUnreadableDirectories).
inline bool CanMakeUnreadableFiles() { return CanMakeUnreadableDirectories(); }
// Another program can hold a shared lock on a file that leaves it readable
// to all (POSIX flock and fcntl read locks, which are advisory).
inline bool HasReadLocks() { return !IsWindowsBuild(); }

}  // namespace ts
