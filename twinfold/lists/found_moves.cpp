/*
 * Spares a mirror a copy and a deletion by renaming a file already on the target. The two Offer
 * functions collect candidates by size and second, SettleFoundMoves turns unambiguous pairs into
 * moves, and CopiedByMove and DeletedByMove make a move when either of its ends is first asked
 * about. All offers for a side must therefore come before its settling, and the settling before
 * the questions. Everything is kept in one static object without a lock.
 */
#include "twinfold/lists/found_moves.h"

#include <map>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "platform/path.h"
#include "twinfold/base/messages.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/progress.h"
#include "twinfold/base/run_options.h"
#include "twinfold/lists/dir_touches.h"
#include "twinfold/lists/disk_file_compare.h"
#include "twinfold/lists/list_paths.h"

namespace {

struct Candidate {
    std::string path, newTarget;  // newTarget only for a copy
};
using Key = std::pair<std::int64_t, std::int64_t>;  // size, whole seconds

// A share that keeps whole seconds (SFTP) shows a copied file's time cut to
// its second: a move is found by the second.
Key KeyOf(std::int64_t size, plat::FileTime time) {
    // Division rounds toward zero, so a time before the epoch needs one less to round down. With
    // 10 ticks to a second, -25 gives -2 with remainder -5 and becomes -3, while -20 stays -2.
    const std::int64_t s = time.ticks / plat::TicksPerSecond - (time.ticks % plat::TicksPerSecond < 0 ? 1 : 0);
    return {size, s};
}

// Both flags are false until the first attempt; afterwards exactly one is true, and the rename is
// not tried again.
struct Move {
    std::string oldTarget, newTarget;
    bool done = false, failed = false;
};

// The indexes hold positions in moves rather than pointers, because the vector may reallocate as
// it grows. Moves stay for the rest of the run; the candidates go at each settling.
struct Found {
    std::map<Key, std::vector<Candidate>> deleted[3], copied[3];  // by side
    std::vector<Move> moves;
    std::unordered_map<std::string, std::size_t> byNew, byOld;  // path keys
};

Found& F() {
    static Found found;
    return found;
}

// Makes missing parents first: for T/x/y with only T present, it makes T/x and then T/x/y. A file
// standing where a directory is needed gives false.
bool MakeLevels(const std::string& dir) {
    if (dir.empty() || plat::DrivePrefixLength(dir) == dir.size()) return true;
    if (const auto attributes = plat::GetAttributes(dir)) return (*attributes & plat::AttrDirectory) != 0;
    const std::size_t sep = plat::LastSeparator(dir);
    if (sep != std::string::npos && sep > 0 && !MakeLevels(dir.substr(0, sep))) return false;
    if (!plat::MakeDir(dir)) return false;
    NoteDirMadeOrRemoved(dir);
    PrintInOrder("Creating directory " + dir + "\n");
    return true;
}

// Makes the move the first time either end is reached; true when it is made.
bool Make(Move& m) {
    if (m.done) return true;
    if (m.failed) return false;
    // Set before the work, so that each early return below leaves the move marked as failed.
    m.failed = true;
    WaitForEffects(Effects{.writes = {PathKey(m.oldTarget), PathKey(m.newTarget)}}, Removes::Yes);
    if (!MakeLevels(TargetDirectoryOf(m.newTarget))) return false;
    NoteTouched(TargetDirectoryOf(m.oldTarget));
    NoteTouched(TargetDirectoryOf(m.newTarget));
    if (!plat::MoveOneFile(m.oldTarget, m.newTarget, std::nullopt)) return false;
    if (!Options().Quiet) PrintInOrder("Moving " + m.oldTarget + " to " + m.newTarget + "\n");
    NoteFileDone(FileDone::Moved);
    m.done = true;
    m.failed = false;
    return true;
}

// When the second end of a move is reached, Make finds it done and answers true without renaming
// again.
bool Take(const std::unordered_map<std::string, std::size_t>& index, const std::string& path) {
    const auto it = index.find(PathKey(path));
    return it != index.end() && Make(F().moves[it->second]);
}

}  // namespace

void OfferDeleted(const std::string& targetPath, std::int64_t size, plat::FileTime time, int side) {
    // Empty files all have equal contents, so a match between them would say nothing about a move.
    if (!Options().FindMoves || Options().DryRun || size <= 0) return;
    F().deleted[side][KeyOf(size, time)].push_back({targetPath, {}});
}

void OfferCopied(const std::string& sourcePath, const std::string& newTarget, std::int64_t size, plat::FileTime time,
                 int side) {
    if (!Options().FindMoves || Options().DryRun || size <= 0) return;
    // The side is an unchecked index into three slots, so it must be 0, 1 or 2.
    F().copied[side][KeyOf(size, time)].push_back({sourcePath, newTarget});
}

long SettleFoundMoves(int side) {
    Found& f = F();
    const std::size_t before = f.moves.size();
    auto& copied = f.copied[side];
    for (const auto& [key, gone] : f.deleted[side]) {
        const auto it = copied.find(key);
        // Two deleted files with one key, or two copied ones, leave it open which belongs to
        // which, so none of them is paired.
        if (gone.size() != 1 || it == copied.end() || it->second.size() != 1) continue;
        const Candidate& from = gone[0];
        const Candidate& to = it->second[0];
        const auto size = static_cast<std::uint64_t>(key.first);
        // A file of exactly 1,048,576 bytes is still compared; a larger one is left to the
        // ordinary copy and deletion.
        if (size > kMovedCompared) continue;
        if (CompareFileContents(to.path, size, from.path, size, false).result != ContentsEqual) continue;
        // The size before push_back is the position the new move will take, so both indexes must
        // be filled first.
        f.byNew[PathKey(to.newTarget)] = f.moves.size();
        f.byOld[PathKey(from.path)] = f.moves.size();
        f.moves.push_back(Move{from.path, to.newTarget});
    }
    f.deleted[side].clear();
    copied.clear();
    return static_cast<long>(f.moves.size() - before);
}

// False leaves the copy to the caller, whether no move was found or its rename failed.
bool CopiedByMove(const std::string& newTarget) { return !F().moves.empty() && Take(F().byNew, newTarget); }

bool DeletedByMove(const std::string& oldTarget) { return !F().moves.empty() && Take(F().byOld, oldTarget); }
