// Trees of files for the fault tests, made with reproducible pseudo-random
// contents, and the checks that a damaged run is judged by.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ft {

// Relative path ("sub/name", with "/") -> size of every ordinary file under
// dir; temporary files (hidden names beginning ".~") are left out.
std::map<std::string, std::uintmax_t> FilesUnder(const std::string& dir);

// The hidden temporary files that a copy writes beside its target.
std::vector<std::string> TemporaryFilesUnder(const std::string& dir);

// A tree of count files in a few subdirectories; every tenth file is large
// (1 to 4 MiB), the others small. Contents depend on the seed only.
void MakeTree(const std::string& dir, int count, std::uint32_t seed);

// Bytes from a seed, the same on every platform.
std::string PseudoRandomBytes(std::size_t size, std::uint32_t seed);

bool SameContents(const std::string& a, const std::string& b);

// Copies the tree (files and directories) to an empty or missing target.
void CopyTree(const std::string& from, const std::string& to);

}  // namespace ft
