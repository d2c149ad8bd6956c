// Directory search with a pattern: a directory part followed by a mask that may
// hold the wildcards of wildcard.h. Entries come in file-system order (never
// sorted), "." and ".." included where the system reports them, directories
// and files alike: callers filter by attribute.
//
// POSIX: the mask is matched by WildcardMatch against every name of the
// directory ("." and ".." included); symbolic links are followed and a
// dangling link is absent; a name beginning with "." is hidden ("." and ".."
// are not); anything that is neither a regular file nor a directory is system;
// a regular file has the archive bit; read-only means the owner's write bit is
// clear. Only "/" separates the directory part from the mask.
// Windows: FindFirstFileW / FindNextFileW, names converted to UTF-8, patterns
// of any length (the long form past the short limit).
//
// A pattern whose directory does not exist or cannot be read, or whose mask
// matches nothing, simply gives no entries. When Next answers false the error
// says why: 18 no more entries, 2 nothing matched, 3 no such directory.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dos_time.h"

namespace plat {

enum Attribute : unsigned {
    AttrReadOnly = 1,
    AttrHidden = 2,
    AttrSystem = 4,
    AttrDirectory = 16,
    AttrArchive = 32,
};

struct DirEntry {
    std::string name;  // long name, no directory part
    std::uint64_t size = 0;
    unsigned attributes = 0;
    DosDateTime lastWrite;  // local time
};

class DirSearch {
public:
    explicit DirSearch(const std::string& pattern);
    ~DirSearch();
    DirSearch(const DirSearch&) = delete;
    DirSearch& operator=(const DirSearch&) = delete;

    // Fills the next entry; false when there are no more.
    bool Next(DirEntry& entry);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
