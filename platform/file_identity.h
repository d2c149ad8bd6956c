// Whether two paths name one file by identity (volume and file id, or device
// and inode), so that two spellings of a name, letter case where the file
// system ignores it, and hard links all count as the same file.
#pragma once
#include <string>

namespace plat {

// False when either path cannot be queried, for instance because it does not
// exist; the error is then left for LastError().
bool SameFile(const std::string& a, const std::string& b);

}  // namespace plat
