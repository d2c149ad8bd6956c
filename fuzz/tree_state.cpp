/*
 * Records two directory trees in memory, puts them back on disk, and judges from two such records
 * whether a one-way copy between directories did what it should. Snapshot and Restore share the
 * map's format: a path that begins with its root as the caller named it, and times as raw clock
 * ticks. Both therefore need the same root names and, for relative ones, the same working
 * directory. Mirrored works on the maps alone and never touches the disk.
 */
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
    // The slash keeps "one" from matching "one2/a"; the second search drops deeper paths such as
    // "one/s/a".
    const std::string prefix = dir + "/";
    for (const auto& [path, entry] : state)
        if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos)
            names[path.substr(prefix.size())] = entry;
    return names;
}

// A null old means the name was not there before, which counts as copied. A target entry left
// exactly as it was may differ from the source in its bytes, as long as size and time agree.
bool SameFileAfterCopy(const EntryState& source, const EntryState* old, const EntryState& now) {
    if (now.directory != source.directory || now.bytes.size() != source.bytes.size()) return false;
    const std::int64_t apart = now.time > source.time ? now.time - source.time : source.time - now.time;
    if (std::chrono::file_clock::duration(apart) > std::chrono::seconds(2)) return false;
    const bool copied = !old || *old != now;
    return !copied || now.bytes == source.bytes;
}

}  // namespace

TreeState Snapshot(const std::string& first, const std::string& second) {
    TreeState all;
    for (const std::string& root : {first, second}) {
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            EntryState s;
            // Links are handled first because the directory and time queries below follow them,
            // and would fail on one that leads nowhere.
            if (e.is_symlink()) {
                s.link = fs::read_symlink(e.path()).string();
                all[e.path().generic_string()] = s;
                continue;
            }
            s.directory = e.is_directory();
            s.time = e.last_write_time().time_since_epoch().count();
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

void Restore(const TreeState& state, const std::string& first, const std::string& second) {
    for (const std::string& root : {first, second}) {
        fs::remove_all(root);
        // A snapshot holds no entry for the root itself, so it is made here.
        fs::create_directory(root);
    }
    // A map holds a directory before what is in it.
    for (const auto& [path, entry] : state) {
        if (!entry.link.empty()) {
            fs::create_symlink(entry.link, path);
            continue;
        }
        if (entry.directory) {
            fs::create_directory(path);
            continue;
        }
        // The temporary stream closes at the end of this statement, so no later write disturbs the
        // time set below.
        std::ofstream(path, std::ios::binary) << entry.bytes;
    }
    // Deepest first: setting a time inside a directory changes nothing of it.
    for (auto it = state.rbegin(); it != state.rend(); ++it)
        if (it->second.link.empty())
            fs::last_write_time(it->first, fs::file_time_type(fs::file_time_type::duration(it->second.time)));
}

bool Mirrored(const TreeState& before, const TreeState& after, const std::string& from, const std::string& to,
              const std::function<bool(const std::string&)>& leftOut) {
    const auto source = In(before, from), target = In(before, to), now = In(after, to);
    if (In(after, from) != source) return false;
    const auto isLink = [](const auto& names, const std::string& name) {
        const auto it = names.find(name);
        return it != names.end() && !it->second.link.empty();
    };
    const auto unreadable = [&](const std::string& name) {
        return isLink(source, name) || isLink(target, name) || leftOut(name);
    };
    for (const auto& [name, entry] : now)
        if (!source.count(name) && !unreadable(name)) return false;
    for (const auto& [name, entry] : source) {
        const auto old = target.find(name);
        const auto got = now.find(name);
        if (unreadable(name)) {
            // Presence must agree before and after; once it does, an old entry guarantees that got
            // can be dereferenced on the next line.
            if ((old == target.end()) != (got == now.end())) return false;
            if (old != target.end() && old->second != got->second) return false;
        } else if (got == now.end() ||
                   !SameFileAfterCopy(entry, old == target.end() ? nullptr : &old->second, got->second)) {
            return false;
        }
    }
    // Catches untouchable names that exist only in the target, which the loop over the source
    // never visits.
    for (const auto& [name, entry] : target)
        if (unreadable(name) && (!now.count(name) || now.at(name) != entry)) return false;
    return true;
}

}  // namespace fuzz
