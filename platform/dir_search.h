// Directory search with a pattern: a directory part followed by a mask that may
// hold the wildcards of wildcard.h. Entries come in file-system order (never
// sorted), "." and ".." included where the system reports them, directories
// and files alike: callers filter by attribute.
//
// POSIX: the mask is matched by WildcardMatch against every name of the
// directory; symbolic links are followed and a dangling link is absent; a name
// beginning with "." is hidden; anything that is neither a regular file nor a
// directory is system; read-only means the owner's write bit is clear.
// Windows: FindFirstFileA / FindNextFileA.
//
// A pattern whose directory does not exist or cannot be read, or whose mask
// matches nothing, simply gives no entries.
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
