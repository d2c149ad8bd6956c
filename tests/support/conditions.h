// Named conditions for platform-specific expectations, so test bodies read
// "if (!HasDrives()) GTEST_SKIP()" rather than carrying #ifdefs.
#pragma once
#include <cstddef>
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
// Texts that are not UTF-8 are taken from the Windows ANSI code page 1252
// (Western European), so "\xE4" reads as "ä"; elsewhere such bytes stay bytes.
bool AnsiCodePageIs1252();
// Standard output that is a file or a pipe gets the ANSI code page unless the
// console output code page is UTF-8; on POSIX the bytes go out as written.
inline bool OutputInAnsiCodePage() { return IsWindowsBuild(); }
// The console output code page can be set to UTF-8 (65001) for a program
// whose output goes to a file ("chcp 65001" in the command interpreter). Not
// under Wine 8.0 here: started without a console, as the tests start it, its
// cmd.exe accepts chcp, yet the programs it runs still see the ANSI page.
inline bool CanSetUtf8ConsoleCodePage() { return false; }
// A batch file can redirect a program's output to a file.
inline bool CanRedirectInBatchFiles() { return HasCommandInterpreter(); }
// Names that differ only in letter case are one name, as the Windows file
// system compares them: for every letter ("\xC3\x84x.txt" and
// "\xC3\xA4x.txt" are one name). On POSIX they are two files.
inline bool NamesIgnoreCase() { return IsWindowsBuild(); }
// A backslash separates path components, as a slash does.
inline bool BackslashSeparatesPaths() { return IsWindowsBuild(); }
// Where a pair's names ignore case because one side's disk folds it (POSIX),
// Update and Mirror rename a target to its source's spelling of a name; the
// Windows build keeps the target's spelling, as it always has.
inline bool TakesTheSourcesSpelling() { return !IsWindowsBuild(); }
// A file can carry a hidden attribute apart from its name (Windows).
inline bool HasHiddenAttribute() { return IsWindowsBuild(); }
// A tree can hold pipes (FIFOs) and links to devices such as /dev/zero, and
// the program sees them as what they are (POSIX).
inline bool HasPipesAndDevices() { return !IsWindowsBuild(); }
// A directory search gives the names in the order of their bytes (POSIX,
// as NTFS gives them by name); under Wine the host's order comes through.
inline bool SearchGivesNameOrder() { return !IsWindowsBuild(); }
// A link that leads nowhere or in a loop shows in a directory listing, as a
// name that cannot be read (POSIX). Wine leaves such links out of the
// listings it gives the Windows build, which therefore never sees them.
inline bool SeesLinksThatLeadNowhere() { return !IsWindowsBuild(); }
// A name may hold a backslash (POSIX). The Windows build takes such a name,
// written on the host's side, as an entry that could not be read.
inline bool NamesMayHoldBackslashes() { return !IsWindowsBuild(); }
// A name may hold "*" and "?" (POSIX); Windows refuses them.
inline bool NamesMayHoldWildcards() { return !IsWindowsBuild(); }
// A directory search tells each entry's device and inode (POSIX); a Windows
// search does not, so the identity is asked for by path.
inline bool SearchTellsIdentity() { return !IsWindowsBuild(); }
// A writable directory on another file system than path (POSIX: /dev/shm when
// it is a file system of its own), or "" when there is none.
std::string OtherFileSystemThan(const std::string& path);
// Files have owners, and the tests run as a user that may give a file any
// owner (root), so a copy can be seen to take its source's.
inline bool CanSetOwners() { return !IsWindowsBuild() && IgnoresPermissions(); }
// A directory can be made unreadable to the program under test: the tests
// run it as an ordinary user (see unusual_trees.h), which root can switch
// to. The Windows build under Wine has no way to take read access away.
bool CanMakeUnreadableDirectories();
// The program can be run with bind mounts of its own (root on Linux, with
// mount namespaces allowed).
bool CanBindMount();
// A program can be started with a lower limit of open descriptors, through
// "/bin/sh -c 'ulimit -n N; exec ...'" (POSIX). Not the Windows build: its
// handles have no such small limit; nor a build with the address sanitizer,
// whose runtime needs descriptors of its own.
bool CanLimitDescriptors();
// A small file system (a tmpfs of a few MiB) can be mounted for the test's
// own process and the programs it runs (root on Linux, with mount namespaces
// allowed); see unusual_trees.h.
bool CanMountSmallFileSystem();
// An exFAT file system can be made and mounted through FUSE on a loop device
// (root, with mkfs.exfat, mount.exfat-fuse and losetup on the host: Debian's
// exfatprogs and exfat-fuse); see unusual_trees.h. Both builds: the Windows
// build's tests run the host's tools.
bool CanMountExfatThroughFuse();
// Directory links can be made and are seen as links by the program.
bool HasDirectoryLinks();
// Links to files can be made and are seen as links by the program.
bool HasFileLinks();
// Deleting a name that is a host link to a file deletes the file it leads to
// and leaves the link, leading nowhere: Wine 8.0 does so for the Windows
// build (its own "del" as well), never the program. POSIX deletes the link.
inline bool DeletingALinkDeletesItsFile() { return IsWindowsBuild(); }
// The program reaches paths longer than the system's path limit.
bool ReachesPathsOfAnyLength();
// The longest path, in bytes, that a run can reach, or 0 for no limit. POSIX
// walks paths step by step and has none; Wine hands every path, long form or
// not, to its host whole, so there the host's own limit (4096) holds.
std::size_t HostPathLimit();
// A file can be made unreadable to the program under test, in the same way
// as a directory (CanMakeUnreadableDirectories).
inline bool CanMakeUnreadableFiles() { return CanMakeUnreadableDirectories(); }
// A program can be run with a pseudo-terminal as its standard output and
// error (POSIX); the Windows tests start programs without a console.
inline bool HasPseudoTerminals() { return !IsWindowsBuild(); }
// A test can interrupt or kill a run part-way (POSIX signals, signal_run.h).
// Not the Windows build: the tests start it without a console, and a
// console control event reaches only programs that share the sender's.
inline bool CanSignalRuns() { return !IsWindowsBuild(); }
// A test can end a run outright at a moment it picks (POSIX SIGKILL,
// Windows TerminateProcess; Signal::Kill in signal_run.h).
inline bool CanKillRuns() { return true; }
// Another program can hold a shared lock on a file that leaves it readable
// to all (POSIX flock and fcntl read locks, which are advisory).
inline bool HasReadLocks() { return !IsWindowsBuild(); }

// A file that another program holds open without sharing deletion cannot be
// deleted, moved or replaced until it is closed (Windows; Wine as well): the
// operation fails with a sharing violation. POSIX lets all three go ahead.
inline bool OpenFilesBlockDeletion() { return IsWindowsBuild(); }
// A run can be given limits of processes and address space (RunUnderLimits
// in unusual_trees.h): POSIX setrlimit. Windows has no per-user process
// limit that a test could set.
inline bool CanLimitThreads() { return !IsWindowsBuild(); }
// A run's address space can be limited to a few dozen MiB: not in a
// sanitizer build, whose programs map their shadow memory at the start.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
inline bool CanLimitAddressSpace() { return false; }
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
inline bool CanLimitAddressSpace() { return false; }
#else
inline bool CanLimitAddressSpace() { return CanLimitThreads(); }
#endif
#else
inline bool CanLimitAddressSpace() { return CanLimitThreads(); }
#endif

// The path of a program that runs another on chosen processors only
// ("taskset -c 0,1 program ...", POSIX), when this run may use processors 0
// and 1; "" when there is none.
std::string ProcessorLimiter();

// A network share can be served and mounted here (scripts/share check: an
// SSH server of the test's own on the loopback address and an SSHFS mount
// through FUSE; POSIX build).
bool CanServeAShare();

// The program can tell that an exFAT file system mounted through FUSE keeps
// times only to whole seconds or two (POSIX: by the device's boot sector).
// Wine names no file system type for such a mount, so the Windows build
// takes its times as exact there.
inline bool TellsExfatThroughFuse() { return !IsWindowsBuild() && CanMountExfatThroughFuse(); }

}  // namespace ts
