// Two spellings of one name on a POSIX disk that folds letter case (a pair
// of names under the folding rule, pair_names.h): a one-way action gives the
// target the source's spelling. Windows keeps the target's. Run's own
// thread.
//
// Contract:
// - TakeSpelling(dir, old, wanted) renames the entry old of the directory
//   dir (a list's MyPath; a file or a directory) to wanted, after the work
//   that touches it has ended, with the line "Renaming <old path> to <new
//   path>" (left out under "/q"; a dry run prints it and renames nothing).
//   Where the system refuses, the line "WARNING: Unable to rename <old path>
//   to <new path>" and the entry keeps its name. True when the entry has the
//   wanted name now (or would have, in a dry run).
// - TakeSpellings(source, target) does that for every pair of entries whose
//   spellings differ, before the action's copies (which replace a partner
//   under its own name), and notes the new spelling in the target's entry.
// - TakesSpellings() is true where the build renames at all (POSIX).
#pragma once
#include <string>

class FileList;

bool TakesSpellings();
bool TakeSpelling(const std::string& dir, const std::string& old, const std::string& wanted, bool isDir);
void TakeSpellings(const FileList& source, FileList& target);
