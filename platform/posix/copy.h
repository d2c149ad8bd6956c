// POSIX only: the file copy shared by CopyOneFile and a move across file systems.
#pragma once
#include <cstddef>
#include <string>

namespace plat::posix {

// Copies source to a new file in the target's directory, gives it the source's
// permissions and times and only then gives it the target's name: a new target
// starts as a file without a name (where the file system has them) that is
// linked in, an existing one is replaced by renaming a hidden temporary file
// over it. Fails with
// 32 (sharing violation) when both name the same file and with 5 (access
// denied) when the target is read-only or a directory, touching nothing.
bool CopyViaTemporary(const std::string& source, const std::string& target);

// Creates a new hidden file (".~tf" and four hex digits) in the directory of
// path, open for writing; its name goes to tempPath. -1 with errno on failure.
int CreateTemporaryBeside(const std::string& path, std::string& tempPath);

// Writes all n bytes; false with errno on failure.
bool WriteAll(int fd, const char* data, std::size_t n);

}  // namespace plat::posix
