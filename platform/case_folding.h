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
// - RespellName(dir, from, to) renames the entry from of the directory dir
//   (a file or a directory; dir ends in a separator or is empty) to to,
//   another spelling of its name, by way of a hidden name of its own, so that
//   a file system that takes a lookup of to for from itself renames it too,
//   and no entry that to names is ever replaced: when the directory lists
//   to, before or once from is out of the way, it fails (80) and from keeps
//   its name. A second step that fails puts from back.
#pragma once
#include <string>

namespace plat {

bool NamesFoldCase(const std::string& dir);
bool FoldingMountType(const std::string& type, const std::string& options);
[[nodiscard]] bool RespellName(const std::string& dir, const std::string& from, const std::string& to);

}  // namespace plat
