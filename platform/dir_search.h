// Directory search with a pattern: a directory part followed by a mask that may
// hold the wildcards of wildcard.h. Entries come in the order of their names'
// bytes on POSIX (the directory's names are read whole and sorted, as NTFS
// gives them), in file-system order on Windows; "." and ".." included where
// the system reports them, directories and files alike: callers filter by
// attribute.
//
// POSIX: the mask is matched by WildcardMatch against every name of the
// directory ("." and ".." included); symbolic links are followed; a link
// that leads nowhere, in a loop, or to what cannot be looked at is an entry
// that could not be read (EntryState::Unreadable, system, of no size or
// time), never absent; a link that leads to a directory is a directory
// with the reparse bit (it is never to be walked); a name beginning with "." is hidden ("." and ".."
// are not); anything that is neither a regular file nor a directory is system;
// a regular file has the archive bit; read-only means the owner's write bit is
// clear. Only "/" separates the directory part from the mask. A directory part
// of any length is read (see posix/at_path.h). "." and ".." are not looked
// at: directories of size 0 and the earliest time.
// Windows: FindFirstFileW / FindNextFileW, names converted to UTF-8, patterns
// of any length, each name as spelled (the long form); a junction, directory
// link or mount point carries the reparse bit; a name that Windows cannot
// hold (a backslash in it, written by another system) is an entry that could
// not be read.
//
// When Next answers false, End() says why the search ended: Complete when
// nothing (more) matched, Missing when the directory does not exist (or is no
// directory), Unreadable when it exists but could not be read (permission,
// path too long, I/O error, too many open files; POSIX: a link that leads
// nowhere), also part of the way through. A failed read is never an empty result: callers must ask End().
// The platform error is left as well: 18 no more entries, 2 nothing matched,
// 3 no such directory, else the reason of the failure.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_time.h"

namespace plat {

enum Attribute : unsigned {
    AttrReadOnly = 1,
    AttrHidden = 2,
    AttrSystem = 4,
    AttrDirectory = 16,
    AttrArchive = 32,
    AttrReparse = 1024,  // a directory link: never walked or written through
};

enum class SearchEnd { Complete, Missing, Unreadable };
enum class EntryState { Read, Unreadable };

// The identity of a file (device and inode, or volume and file id); file 0
// where the search does not tell it.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool Known() const { return file != 0; }
};

// A link as itself: its identity and the last change of the link (a link
// made anew may be given the number of one removed).
struct LinkIdentity {
    FileIdentity id;
    FileTime changed;
    bool Known() const { return id.Known(); }
    bool operator==(const LinkIdentity& o) const {
        return id.volume == o.id.volume && id.file == o.id.file && changed == o.changed;
    }
};

struct DirEntry {
    std::string name;  // long name, no directory part
    std::uint64_t size = 0;
    unsigned attributes = 0;
    FileTime lastWrite;  // UTC, as the file system keeps it
    FileIdentity identity;  // POSIX: where a link leads, as size and time
    EntryState state = EntryState::Read;
    unsigned error = 0;  // why an Unreadable entry could not be read
    // A link to a file (POSIX) or a file that is a reparse point (Windows):
    // its data may be a file that stands elsewhere under another name.
    bool throughLink = false;
    // POSIX: for such an entry, the link itself (what a copy over the name
    // replaces); unknown where the search does not tell it.
    LinkIdentity linkIdentity;
};

class DirSearch {
public:
    explicit DirSearch(const std::string& pattern);
    ~DirSearch();
    DirSearch(const DirSearch&) = delete;
    DirSearch& operator=(const DirSearch&) = delete;

    // Fills the next entry; false when there are no more.
    bool Next(DirEntry& entry);
    // Why the search ended (or will end: a directory that could not be
    // opened is known at once); Complete while entries may still come.
    SearchEnd End() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Whether the system bit marks ordinary files that can be read and copied
// (Windows), not entries that are no regular file (POSIX: FIFOs, sockets,
// devices).
bool SystemBitMarksFiles();

// The name a copy gives its temporary file beside the target (".~tf" and four
// lower-case hex digits): a hidden file of that name is a copy in progress or
// the leftover of one, never a file to list.
bool IsCopyTemporaryName(std::string_view name);
// That name for a number (its low 16 bits).
std::string CopyTemporaryName(unsigned number);

// The names of the subdirectories of dir (a directory path ending in a
// separator) as a quick look at its entries shows them, in search order,
// links left out; none when it cannot be read. POSIX: by the type each entry
// carries, no entry looked at on its own (an entry of unknown type is left
// out). A hint for reading ahead, never a listing to act on.
std::vector<std::string> SubdirectoryNamesHint(const std::string& dir);

}  // namespace plat
