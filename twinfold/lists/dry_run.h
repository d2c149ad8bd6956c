// A dry run ("/n") reads, marks and prints as a real run and changes nothing
// on disk. What it would delete or move away, and the directories it would
// make, are noted here, so that a directory whose every entry would be gone
// counts as empty, as it would be in the real run, and so that it foretells
// the failures that the disk already shows: the real run's lines, its exit
// code and its halt. What cannot be known before trying (a full disk, a
// file held open) is taken to succeed. Used on the run's own thread only.
#pragma once
#include <string>

// Notes a path (a file, or a directory without its trailing separator) that
// the real run would have removed or moved away by now.
void NoteGoneInDryRun(const std::string& path);
// Whether the directory (dir ends in a separator) was read whole and holds
// nothing but entries noted as gone: the real run would remove it.
bool EmptyAfterDryRun(const std::string& dir);

// Whether the real run could make the directory and its missing parents:
// the nearest level that is there is a directory. When it could, the levels
// count as made from now on.
bool MakesDirectoryInDryRun(const std::string& dir);
// Whether the real copy to target (in targetDir, which ends in a separator)
// would fail: a directory or a read-only file has its name, a file that the
// lists did not show (listed false) answers to it, or its directory cannot
// be made because a file has a name on its way.
bool CopyFailsInDryRun(const std::string& targetDir, const std::string& target, bool listed);
// The same for a move on one drive, which makes no directory: its target
// directory must be there.
bool MoveFailsInDryRun(const std::string& targetDir, const std::string& target, bool listed);
// Whether deleting the file would fail: it is read-only.
bool DeleteFailsInDryRun(const std::string& path);
