// POSIX only: MoveOneFile's rename, and its copy and delete across file systems.
#pragma once
#include <string>

#include "platform/file_system.h"

namespace plat::posix {

// MoveOneFile's contract (file_system.h).
bool MoveFile(const std::string& source, const std::string& target, const ListedTarget& listed);

}  // namespace plat::posix
