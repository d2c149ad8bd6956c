// Per operating system: the numbers that identify a directory, for
// DirectoryIdentity and SameDirectory.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

// Volume (or device) and file (or inode) number of path; false when it
// cannot be queried or is no directory, with the error left for LastError().
bool DirectoryIdOf(const std::string& path, std::uint64_t& volume, std::uint64_t& file);

}  // namespace plat
