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
// Texts that are not UTF-8 are taken from the Windows ANSI code page 1252
// (Western European), so "\xE4" reads as "ä"; elsewhere such bytes stay bytes.
bool AnsiCodePageIs1252();
// Names compare as the Windows file system compares them: without regard to
// the case of any letter ("\xC3\x84x.txt" and "\xC3\xA4x.txt" are one name).
inline bool NamesFoldEveryLetterCase() { return IsWindowsBuild(); }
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

}  // namespace ts
