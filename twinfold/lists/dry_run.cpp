/*
 * Foretells the outcome of copies, moves, deletions and new directories from the disk's
 * attributes, overlaid with what the run has noted so far. Two sets of paths hold those notes for
 * the life of the process, and a lookup asks them before the disk. The answers therefore depend on
 * call order: a deletion must be noted before its directory is tested for emptiness.
 */
#include "twinfold/lists/dry_run.h"

#include <optional>
#include <unordered_set>

#include "platform/dir_search.h"
#include "platform/file_system.h"
#include "platform/path.h"

namespace {

std::unordered_set<std::string>& Gone() {
    static std::unordered_set<std::string> gone;
    return gone;
}

std::unordered_set<std::string>& Made() {
    static std::unordered_set<std::string> made;
    return made;
}

// Paths are compared as plain text, so "a/b/" must become "a/b" to match a noted level; a lone "/"
// stays.
std::string Bare(std::string path) {
    while (path.size() > 1 && plat::IsSeparator(path.back())) path.pop_back();
    return path;
}

// The attributes the real run would find by now.
std::optional<unsigned> AttributesNow(const std::string& path) {
    if (Gone().count(path)) return std::nullopt;
    if (Made().count(path)) return plat::AttrDirectory;
    return plat::GetAttributes(path);
}

bool IsDirectory(const std::optional<unsigned>& attributes) {
    return attributes && (*attributes & plat::AttrDirectory) != 0;
}

// The level above, or empty at the top (a drive or the root is never made).
std::string Parent(const std::string& level) {
    const std::size_t sep = plat::LastSeparator(level);
    // "a/b" gives "a", while "/a" and "C:/a" give empty, which ends the climb.
    if (sep == std::string::npos || sep == 0 || level[sep - 1] == ':') return {};
    return level.substr(0, sep);
}

}  // namespace

void NoteGoneInDryRun(const std::string& path) { Gone().insert(path); }

bool EmptyAfterDryRun(const std::string& dir) {
    plat::DirSearch search(dir + "*");
    plat::DirEntry entry;
    while (search.Next(entry)) {
        if (entry.name == "." || entry.name == "..") continue;
        if (!Gone().count(dir + entry.name)) return false;
    }
    // A search that broke off may have missed an entry, so it counts as not empty.
    return search.End() == plat::SearchEnd::Complete;
}

bool MakesDirectoryInDryRun(const std::string& dir) {
    std::unordered_set<std::string> missing;
    // With only "a" there, "a/b/c/" collects "a/b/c" and "a/b", then stops; were "a" a file,
    // nothing would be noted.
    for (std::string level = Bare(dir); !level.empty(); level = Parent(level)) {
        if (const auto attributes = AttributesNow(level)) {
            if (!IsDirectory(attributes)) return false;
            break;
        }
        missing.insert(level);
    }
    Made().insert(missing.begin(), missing.end());
    return true;
}

bool CopyFailsInDryRun(const std::string& targetDir, const std::string& target, bool listed) {
    // A directory the real run would have made holds nothing yet.
    if (!targetDir.empty() && Made().count(Bare(targetDir))) return false;
    if (const auto attributes = AttributesNow(target))
        return IsDirectory(attributes) || !listed || (*attributes & plat::AttrReadOnly) != 0;
    // Asking also notes the levels as made, so the next copy into this directory returns false at
    // the first test.
    return !targetDir.empty() && !MakesDirectoryInDryRun(targetDir);
}

bool MoveFailsInDryRun(const std::string& targetDir, const std::string& target, bool listed) {
    if (!targetDir.empty() && !IsDirectory(AttributesNow(Bare(targetDir)))) return true;
    if (const auto attributes = AttributesNow(target))
        return IsDirectory(attributes) || !listed || (*attributes & plat::AttrReadOnly) != 0;
    return false;
}

bool DeleteFailsInDryRun(const std::string& path) {
    const auto attributes = AttributesNow(path);
    return attributes && (*attributes & plat::AttrReadOnly) != 0;
}
