// Deleting, copying and moving one file, with the messages of each step.
#include <iostream>

#include "platform/file_system.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/run_options.h"
#include "twinfold/lists/file_ops.h"
#include "twinfold/lists/list_paths.h"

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
    if (parent == 0) plat::MakeDir(path);
    return parent;
}

bool DiskFileCopy(const std::string& dir, const std::string& name, const std::string& targetDir) {
    const std::string source = dir + name;
    const std::string target = targetDir + name;
    if (!Options().Quiet) std::cout << "Copying " << source << " to " << target << EndLine;
    if (plat::CopyOneFile(source, target)) return true;

    const std::string missing = TargetDirectoryOf(target);
    std::cout << "Creating target directory " << missing << EndLine;
    if (MakeDirectoryPath(missing) == 0 && plat::CopyOneFile(source, target)) return true;

    NoteTrouble();
    std::cout << "ERROR: Unable to copy file " << source << EndLine << '\a' << std::flush;
    if (Options().Terminate) RunAbort("Copy error.");
    return false;
}

void DiskFileMove(const std::string& dir, const std::string& name, const std::string& targetDir) {
    const std::string source = dir + name;
    const std::string target = targetDir + name;
    if (!Options().Quiet) std::cout << "Moving " << source << " to " << target << EndLine;
    if (!plat::MoveOneFile(source, target)) RunAbort2("Error Moveing file ", source);
}
