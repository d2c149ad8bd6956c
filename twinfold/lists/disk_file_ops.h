// The per-file operations: deleting, copying and moving one file, with the
// messages of each step. Each joins the directory and the name into the
// source path, and the target directory and the target's name into the
// target path.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/file_system.h"

// Halts with "Error deleting file " when the file cannot be deleted. With a
// versions folder the file goes there instead (versions.h), unless it is the
// source of a move, copied already.
enum class KeepsVersion { Yes, No };
void DiskFileDelete(const std::string& dir, const std::string& name, KeepsVersion keep = KeepsVersion::Yes);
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
// Whether a copy's target directory was missing when its list was read and
// no copy into it has been handed out since.
enum class TargetDirState { Listed, Missing };
// DiskFileCopy with the same lines and outcome, handed to the workers when the
// run has them: the lines are printed, and done is told whether the file was
// copied, in the order of the calls (see ordered_jobs.h).
// The source's and the target's directory, where held open, for a worker's
// copy (platform/open_directory.h); the caller keeps them open until the copy
// is retired.
struct HeldDirs {
    std::shared_ptr<const plat::OpenDirectory> source, target;
};
// While one lives, DiskFileCopyInOrder copies here, one file after another:
// in a pair whose lists hold files reached through links, one copy may
// write what another reads under another name, which no effect shows.
class CopiesHere {
public:
    CopiesHere();
    ~CopiesHere();
    CopiesHere(const CopiesHere&) = delete;
    CopiesHere& operator=(const CopiesHere&) = delete;
};
void DiskFileCopyInOrder(const std::string& dir, const std::string& name, const CopyTarget& target,
                         TargetDirState state, std::uint64_t size, std::function<void(bool)> done,
                         const HeldDirs& held = {});
// Halts with "Error Moveing file " when the move fails. A listed target is
// first kept in the versions folder, if any.
void DiskFileMove(const std::string& dir, const std::string& name, const CopyTarget& target);
// 0 when it created the directory, or a missing ancestor and then tried the
// directory again, or found it there (no line then); -1 when no level could
// be created. A level that is there already is never said to be tried.
int MakeDirectoryPath(const std::string& path);
