// Operations on whole files and directories. Each answers true on success;
// on failure it answers false and leaves the error number for LastError().
//
// CopyOneFile replaces an existing target and keeps the source's last-write time
// (and permissions). It writes the data to a new file in the target's
// directory (hidden, or without a name where POSIX file systems allow) and
// gives it the target's name only when complete, so the target is
// either the old file or the complete new one, and no temporary file is left
// behind on failure. It fails, touching nothing, when source and target are
// the same file or when the target exists and is read-only.
//
// MoveOneFile replaces an existing target. Across file systems (POSIX) or drives
// (Windows) it copies as CopyOneFile does and then deletes the source. It fails
// when the target directory does not exist or the target is read-only.
//
// Error numbers they leave: 2 the source (or the file to delete) is missing;
// 3 a directory on the way is missing (also the target's directory); 5 the
// target, or the file to delete, is read-only or a directory; 32 copy source
// and target are the same file; 112 the disk is full; 183 MakeDir on an
// existing name; 145 RemoveDir on a directory that is not empty.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace plat {

// The attribute bits of dir_search.h for one path, or nothing when the path
// cannot be queried (missing, unreachable, not a valid name).
std::optional<unsigned> GetAttributes(const std::string& path);

bool EraseFile(const std::string& path);  // fails on a read-only file
bool MakeDir(const std::string& path);  // one level
bool RemoveDir(const std::string& path);  // only an empty one
bool CopyOneFile(const std::string& source, const std::string& target);
bool MoveOneFile(const std::string& source, const std::string& target);

// True when both paths exist and name the same directory by identity
// (volume and file id, or device and inode).
bool SameDirectory(const std::string& a, const std::string& b);

// The identity of one directory, asked for once, so that many paths can be
// tested against it with one query each.
class DirectoryIdentity {
public:
    // No identity when the path is not an existing directory.
    explicit DirectoryIdentity(const std::string& path);
    // True when path exists and is that same directory.
    bool SameAs(const std::string& path) const;

private:
    bool known_ = false;
    std::uint64_t volume_ = 0;
    std::uint64_t file_ = 0;
};

}  // namespace plat
