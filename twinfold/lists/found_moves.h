// Moves found ("/moves"): before a mirror changes anything, its survey of the whole walk
// pairs each file the mirror would delete from the target with the one file
// it would copy there under another path, where both are the only ones of
// their size and last-write second, and (up to kMovedCompared bytes) the same
// bytes. Such a file is renamed on the target instead: by the copy that
// would have made the new path, or by the deletion that would have removed
// the old one, whichever comes first ("Moving <old> to <new>"); the other is
// then left out. A rename that fails leaves the copy and the deletion to
// happen as before. Not in a dry run. The run's own thread only.
#pragma once
#include <cstdint>
#include <string>

#include "platform/file_time.h"

constexpr std::uint64_t kMovedCompared = 1 << 20;

// The survey's candidates: a target file the mirror would delete, and a
// source file it would copy to newTarget. The two-way sync names the side
// (1 or 2) that the file would be deleted from and copied to; candidates of
// one side pair only with each other.
void OfferDeleted(const std::string& targetPath, std::int64_t size, plat::FileTime time, int side = 0);
void OfferCopied(const std::string& sourcePath, const std::string& newTarget, std::int64_t size, plat::FileTime time,
                 int side = 0);
// After the survey of a top-level pair: the pairs of a side become the moves
// to make; answers how many (deletions that are none).
long SettleFoundMoves(int side = 0);
// True when the copy to newTarget, or the deletion of oldTarget, is done by
// a move found (now or before).
bool CopiedByMove(const std::string& newTarget);
bool DeletedByMove(const std::string& oldTarget);
