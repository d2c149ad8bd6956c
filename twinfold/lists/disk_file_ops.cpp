#include "twinfold/lists/disk_file_ops.h"

#include <iostream>
#include <set>

#include "platform/error.h"
#include "platform/file_system.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/run_options.h"
#include "twinfold/lists/list_paths.h"

namespace {

// A run killed part-way may have left hidden temporary files beside its
// targets; the first copy of a later run into that directory clears them.
void ClearLeftoversOnce(const std::string& targetDir) {
    static std::set<std::string> cleared;
    if (cleared.insert(targetDir).second) plat::RemoveLeftoverTemporaries(targetDir);
}

// A failure that a missing directory cannot explain: the name is taken, or
// the source is the target or kept changing.
bool DirectoryIsThere() {
    const unsigned e = plat::LastError();
    return e == plat::err::FileExists || e == plat::err::SharingViolation;
}

}  // namespace

CopyTarget NewTarget(const std::string& targetDir, const std::string& name) {
    return CopyTarget{targetDir, name, std::nullopt};
}

void DiskFileDelete(const std::string& dir, const std::string& name) {
    const std::string source = dir + name;
    if (!Options().Quiet) std::cout << "Deleting " << source << EndLine;
    if (!plat::EraseFile(source)) RunAbort2("Error deleting file ", source);
}

int MakeDirectoryPath(const std::string& path) {
    const bool made = plat::MakeDir(path);
    std::cout << "Trying to create directory " << path << EndLine;
    if (made) return 0;
    const std::size_t sep = plat::LastSeparator(path);
    if (sep == std::string::npos) return -1;
    const int parent = MakeDirectoryPath(path.substr(0, sep));
    // The outcome of this second attempt is not looked at.
    if (parent == 0) static_cast<void>(plat::MakeDir(path));
    return parent;
}

bool DiskFileCopy(const std::string& dir, const std::string& name, const CopyTarget& to) {
    const std::string source = dir + name;
    const std::string target = to.dir + to.name;
    if (!Options().Quiet) std::cout << "Copying " << source << " to " << target << EndLine;
    ClearLeftoversOnce(to.dir);
    if (plat::CopyOneFile(source, target, to.listed, to.flush)) return true;

    if (!DirectoryIsThere()) {
        const std::string missing = TargetDirectoryOf(target);
        std::cout << "Creating target directory " << missing << EndLine;
        if (MakeDirectoryPath(missing) == 0 && plat::CopyOneFile(source, target, to.listed, to.flush))
            return true;
    }

    NoteTrouble();
    std::cout << "ERROR: Unable to copy file " << source << EndLine << '\a' << std::flush;
    if (Options().Terminate) RunAbort("Copy error.");
    return false;
}

bool DiskFileCopy(const std::string& dir, const std::string& name, const std::string& targetDir) {
    return DiskFileCopy(dir, name, NewTarget(targetDir, name));
}

void DiskFileMove(const std::string& dir, const std::string& name, const CopyTarget& to) {
    const std::string source = dir + name;
    const std::string target = to.dir + to.name;
    if (!Options().Quiet) std::cout << "Moving " << source << " to " << target << EndLine;
    ClearLeftoversOnce(to.dir);
    if (!plat::MoveOneFile(source, target, to.listed)) RunAbort2("Error Moveing file ", source);
}
