// Whether a file system looks names up without regard to letter case, so
// that "report.txt" and "REPORT.TXT" name one file there.
//
// Contract:
// - NamesFoldCase(dir) asks the file system that holds the directory (or,
//   while it does not exist yet, the nearest directory above it that does).
//   Windows: always true. POSIX: a name of the directory looked up in its
//   other case answers: nothing there, or another file listed under that
//   spelling, is a file system that keeps case apart; the same file, or one
//   that no entry spells so, one that folds it. Where no name tells (an
//   empty directory, names without letters, calls that fail), the type of
//   the file system does, as the mount table gives it: FAT, exFAT and NTFS
//   mounts and FUSE block devices fold, and a share mounted "nocase".
// - FoldingMountType(type, options) is that last rule alone.
#pragma once
#include <string>

namespace plat {

bool NamesFoldCase(const std::string& dir);
bool FoldingMountType(const std::string& type, const std::string& options);

}  // namespace plat
