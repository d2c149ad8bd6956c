#include "fuzz/tree_state.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fuzz {

namespace {

namespace fs = std::filesystem;

// The names directly in dir, from the state.
std::map<std::string, EntryState> In(const TreeState& state, const std::string& dir) {
    std::map<std::string, EntryState> names;
    const std::string prefix = dir + "/";
    for (const auto& [path, entry] : state)
        if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos)
            names[path.substr(prefix.size())] = entry;
    return names;
}

bool SameFileAfterCopy(const EntryState& source, const EntryState* old, const EntryState& now) {
    if (now.directory != source.directory || now.bytes.size() != source.bytes.size()) return false;
    if (now.seconds - source.seconds > 2 || source.seconds - now.seconds > 2) return false;
    const bool copied = !old || *old != now;
    return !copied || now.bytes == source.bytes;
}

}  // namespace

TreeState Snapshot(const std::string& first, const std::string& second) {
    TreeState all;
    for (const std::string& root : {first, second}) {
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            EntryState s;
            s.directory = e.is_directory();
            const auto since = e.last_write_time().time_since_epoch();
            s.seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
            if (e.is_regular_file()) {
                std::ostringstream bytes;
                bytes << std::ifstream(e.path(), std::ios::binary).rdbuf();
                s.bytes = bytes.str();
            }
            all[e.path().generic_string()] = s;
        }
    }
    return all;
}

bool Mirrored(const TreeState& before, const TreeState& after, const std::string& from, const std::string& to) {
    const auto source = In(before, from), target = In(before, to), now = In(after, to);
    if (In(after, from) != source || now.size() != source.size()) return false;
    for (const auto& [name, entry] : source) {
        const auto old = target.find(name);
        const auto got = now.find(name);
        if (got == now.end() ||
            !SameFileAfterCopy(entry, old == target.end() ? nullptr : &old->second, got->second))
            return false;
    }
    return true;
}

}  // namespace fuzz
