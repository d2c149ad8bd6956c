// Operations on whole files and directories. Copy, move, delete and the
// making and removal of a directory answer a Result (platform/result.h) that
// holds the error number of a failure.
//
// CopyOneFile and MoveOneFile never replace a file they were not told of.
// With no listed target the target is created: when any file answers to its
// name by then (made meanwhile, another letter case where names ignore case,
// a short-name alias, a hidden or system file) the call fails with 80,
// touching nothing. With a listed target the file at that name is replaced
// only while it is still the file listed (same size and last-write time, and
// the same file from the first look to the last): otherwise 80 as well. A
// listed target that has gone meanwhile is created anew.
//
// CopyOneFile keeps the source's last-write time (and permissions; on POSIX,
// in a process that may set owners, its owner and group). It
// writes the data to a new file in the target's directory (hidden, or without
// a name where POSIX file systems allow) and gives it the target's name only
// when complete, so the target is either the old file or the complete new
// one, and no temporary file is left behind on failure. The source's size
// and last-write time, read from the open file before and after the data,
// must agree: a source that changed is copied once more, and one that changes
// again fails the copy (32) and the copy is discarded. It fails, touching
// nothing, when source and target are the same file (32) or when the target
// exists and is read-only (5). The data must reach the file whole: every
// write and the close succeed and the size written is the source's, or the
// copy fails (31 for an early end). Flush::ToDisk writes the data through to
// the disk before the file is given its name. Flush::ToShare, for a target on
// a network share, flushes it to the server and reads the file back by its
// name (a new handle) before it takes the target's name: a share that came
// back may have put another handle's bytes in it; a copy that does not read
// back as the source fails (31).
//
// MoveOneFile renames. Across file systems (POSIX) or drives (Windows) it
// copies as CopyOneFile does with Flush::ToDisk, and deletes the source only
// once the copy is on disk and the source is still the file that was copied.
// It fails, touching nothing, when source and target are the same file (32),
// when the target directory does not exist or the target is read-only.
//
// RemoveLeftoverTemporaries deletes from a directory the hidden temporary
// files that a copy of an earlier run, ended part-way, left there (only names
// that the copy makes); it answers how many it removed.
// RemoveTemporariesOfFailedCopies tries once more to delete the temporaries
// of failed copies (of any thread) that could not be deleted when they
// failed (a share that dropped refuses that call too), leaving any that a
// live copy holds; it answers how many it removed. A retry calls it first.
// TemporariesOfFailedCopiesLeft says whether any is still on that list.
//
// Error numbers they answer: 2 the source (or the file to delete) is missing;
// 3 a directory on the way is missing (also the target's directory); 5 the
// target, or the file to delete, is read-only or a directory; 32 copy source
// and target are the same file; 112 the disk is full; 183 MakeDir on an
// existing name; 145 RemoveDir on a directory that is not empty; 80 the
// target's name is taken or no longer leads to the listed file; 1 the source
// is no regular file by now (a pipe or a device: it is never read, and its
// open does not wait for a writer).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/dir_search.h"
#include "platform/file_time.h"
#include "platform/result.h"

namespace plat {

// The attribute bits of dir_search.h for one path, or nothing when the path
// cannot be queried (missing, unreachable, not a valid name).
std::optional<unsigned> GetAttributes(const std::string& path);

Result EraseFile(const std::string& path);  // fails on a read-only file
Result MakeDir(const std::string& path);  // one level
Result RemoveDir(const std::string& path);  // only an empty one

// A file as a directory listing showed it. Where the listing reached it
// through a link (DirEntry::linkIdentity), the name is still as listed while
// it is that link, whatever the file it leads to has become since: the copy
// replaces the link, never the file behind it.
struct ListedFile {
    std::uint64_t size = 0;
    FileTime lastWrite;
    LinkIdentity link{};
};
// The target of a copy or move: nothing (create it) or the file listed there.
using ListedTarget = std::optional<ListedFile>;
enum class Flush { No, ToDisk, ToShare };

Result CopyOneFile(const std::string& source, const std::string& target, const ListedTarget& listed,
                   Flush flush = Flush::No);
Result MoveOneFile(const std::string& source, const std::string& target, const ListedTarget& listed);
// A file by its name in a directory held open (platform/open_directory.h),
// or by its path alone where dir is null; path names it whole, for errors.
class OpenDirectory;
struct FileAt {
    const OpenDirectory* dir = nullptr;
    std::string name;
    std::string path;
};
// CopyOneFile, each file reached through its held directory.
Result CopyOneFileAt(const FileAt& source, const FileAt& target, const ListedTarget& listed,
                     Flush flush = Flush::No);
int RemoveLeftoverTemporaries(const std::string& dir);
int RemoveTemporariesOfFailedCopies();
bool TemporariesOfFailedCopiesLeft();

// True when both paths lead to one file (device and inode, or volume and
// file id), links followed; false when either cannot be reached.
[[nodiscard]] bool SameFile(const std::string& a, const std::string& b);

// True when both paths exist and name the same directory by identity
// (volume and file id, or device and inode).
[[nodiscard]] bool SameDirectory(const std::string& a, const std::string& b);

// The identity of one directory, asked for once, so that many paths can be
// tested against it with one query each.
class DirectoryIdentity {
public:
    // No identity when the path is not an existing directory.
    explicit DirectoryIdentity(const std::string& path);
    // True when path exists and is that same directory; an identity that a
    // directory search gave answers without a query.
    bool SameAs(const std::string& path) const;
    bool SameAs(const std::string& path, const FileIdentity& known) const;

private:
    bool known_ = false;
    std::uint64_t volume_ = 0;
    std::uint64_t file_ = 0;
};

}  // namespace plat
