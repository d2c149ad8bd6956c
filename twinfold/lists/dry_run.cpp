/*
 * Remembers the paths a dry run counts as gone and checks a directory's entries on disk against
 * them, by exact spelling.
 */
#include "twinfold/lists/dry_run.h"

#include <unordered_set>

#include "platform/dir_search.h"

namespace {

std::unordered_set<std::string>& Gone() {
    static std::unordered_set<std::string> gone;
    return gone;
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
    // A search that broke off may have missed entries, so it does not count as empty.
    return search.End() == plat::SearchEnd::Complete;
}
