// The per-file decision and the per-file operations behind Delete, CopyTo,
// MoveTo and CopyFrom. Each joins the directory and the name into the source
// path, and the target directory and the same name into the target path.
#pragma once
#include <istream>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/path.h"
#include "twinfold/lists/file_list.h"

// The mark, the "/p" draw (made for every marked entry), and under "/c" the
// question, answered by the next non-blank character of the answers; at the
// end of the input the answer is no.
bool ShouldAct(const FileList& list, std::string_view actionWord, int index,
               std::istream& answers);
bool ShouldAct(const FileList& list, std::string_view actionWord, int index);

// Halts with "Error deleting file " when the file cannot be deleted.
void DiskFileDelete(const std::string& dir, const std::string& name);
// Where a copy or move goes: the target directory, the name there (a
// partner's own spelling where names ignore case), and the file listed under
// it, if any; without one the target is created and never replaces a file.
struct CopyTarget {
    std::string dir;
    std::string name;
    plat::ListedTarget listed;
    plat::Flush flush = plat::Flush::No;
};
// The target of a file without a partner: a new file of the same name.
CopyTarget NewTarget(const std::string& targetDir, const std::string& name);

// True when the file was copied; creates a missing target directory and tries
// once more; halts with "Copy error." under "/t" when the copy fails for good.
// The first copy into a directory in a run first removes the temporary files
// that an earlier run, ended part-way, left there.
bool DiskFileCopy(const std::string& dir, const std::string& name, const CopyTarget& target);
bool DiskFileCopy(const std::string& dir, const std::string& name, const std::string& targetDir);
// Halts with "Error Moveing file " when the move fails.
void DiskFileMove(const std::string& dir, const std::string& name, const CopyTarget& target);
// 0 when it created the directory, or a missing ancestor and then tried the
// directory again; -1 when no level could be created.
int MakeDirectoryPath(const std::string& path);

enum class MoveMethod { PerFile, CopyThenDelete };
// Per-file moves on one drive; a copy pass and a delete pass between drives.
MoveMethod ChooseMoveMethod(std::string_view fromDir, std::string_view targetDir,
                            plat::PathStyle style = plat::PathStyle::Native);
