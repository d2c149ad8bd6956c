// The state of the fixed trees that the Twinfold fuzz targets act on, and
// what a mirror must have made of them.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace fuzz {

struct EntryState {
    bool directory = false;
    std::int64_t time = 0;     // last write, in the file clock's ticks
    std::string bytes;         // a file's contents
    std::string link;          // where a symbolic link leads (no time, no bytes)
    bool operator==(const EntryState&) const = default;
};

// Every entry under the named directories, by its path ("one/a.txt").
using TreeState = std::map<std::string, EntryState>;
TreeState Snapshot(const std::string& first, const std::string& second);
// Makes the two directories hold exactly what the state says, times too.
void Restore(const TreeState& state, const std::string& first, const std::string& second);

// Whether a mirror from the directory `from` to the directory `to` (no
// subdirectories) turned `before` into `after`: `from` is as it was; `to`
// holds exactly the names of `from`, each with its size and time (within 2
// seconds), and a file that was copied holds its bytes; but a name that is a
// link on either side (one that cannot be read) stays as it was on both.
// Names pair exactly, as on POSIX, where the fuzz targets run.
// A name that the lists leave out (a hidden or an excluded one) is as
// untouchable as one that cannot be read.
bool Mirrored(const TreeState& before, const TreeState& after, const std::string& from, const std::string& to,
              const std::function<bool(const std::string&)>& leftOut);

}  // namespace fuzz
