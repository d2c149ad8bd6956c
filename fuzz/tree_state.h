// The state of the fixed trees that the Twinfold fuzz targets act on, and
// what a mirror must have made of them.
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace fuzz {

struct EntryState {
    bool directory = false;
    std::int64_t seconds = 0;  // last write, in seconds
    std::string bytes;         // a file's contents
    bool operator==(const EntryState&) const = default;
};

// Every entry under the named directories, by its path ("one/a.txt").
using TreeState = std::map<std::string, EntryState>;
TreeState Snapshot(const std::string& first, const std::string& second);

// Whether a mirror from the directory `from` to the directory `to` (no
// subdirectories) turned `before` into `after`: `from` is as it was; `to`
// holds exactly the names of `from`, each with its size and time (within 2
// seconds), and a file that was copied holds its bytes. Names pair exactly,
// as on POSIX, where the fuzz targets run.
bool Mirrored(const TreeState& before, const TreeState& after, const std::string& from, const std::string& to);

}  // namespace fuzz
