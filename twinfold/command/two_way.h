// "TwoWay": the two-way sync that remembers. Each side's top directory keeps
// a record (twinfold/lists/sync_record.h) of what both sides held after the
// last run of the pair that ended without an ERROR line. Against it, for
// each name of a pair:
// - on one side only: new (not in the record) is copied to the other side;
//   in the record and unchanged, it was deleted on the other side and is
//   deleted here; changed since, it is copied back, with a WARNING;
// - on both sides and alike (size, and date within 2 seconds): nothing;
//   changed on one side only: copied over the other; changed on both, or
//   new on both and unlike: a conflict: the older keeps its place under
//   "<name>.conflict-<run's date and time><.ext>", copied to the other side
//   as well, the newer (side 1's at the same date) takes the name on both
//   sides, and a WARNING names them;
// - in the record only: deleted on both sides, nothing to do.
// Without a record that both sides share (the first run, a record of another
// pair), the run is the union of both sides, as Sync
// gives it, with pairs of one date and two sizes as conflicts; nothing is
// deleted. A directory the record knows of that one side lacks is removed on
// the other once emptied. What could not be read (a side, a directory, a
// name) is left alone: nothing is deleted for it, and its entries stay in
// the record. The record is written, side 2's first, only when the run has
// printed no ERROR line so far, never by a dry run; a record that cannot be
// written is an ERROR. Each record names the run before it, so a run ended
// between the two writes leaves records that still share the older one.
#pragma once
#include <string>

#include "twinfold/command/recursion.h"

class FileList;

bool IsTwoWay(const std::string& action);
// Before the top-level pair acts: the record of both sides.
void StartTwoWay(const FileList& top1, const FileList& top2);
// The marks and actions of one pair.
void TwoWay(FileList& list1, FileList& list2);
// After a pair and its subdirectories: whether the directory of side (1 or
// 2) is one the other side lacks and the record knows, to be removed when
// it became empty.
bool TwoWayRemovesDir(int side, const FileList& list1, const FileList& list2, FoundOn found);
// After the top-level pair: the new record, where the run may write it.
void EndTwoWay();

// For the guard on deletions, before the run changes anything: the record
// both top directories share (null when there is none, or it cannot be
// read: the run then deletes nothing), and the deletions a pair would make
// on either side against it. It lives until the next call, and the pair's
// StartTwoWay takes it in, as read, where its top directories are these.
struct SyncRecord;
const SyncRecord* ReadSharedRecord(const std::string& top1, const std::string& top2);
struct TwoWayDeletions {
    long Side1 = 0, Side2 = 0;
};
TwoWayDeletions CountTwoWayDeletions(FileList& list1, FileList& list2, const SyncRecord& record,
                                     const std::string& below);
// A directory (MyPath) below its top-level side's, "/" between names and
// after the last; "" for the top.
std::string PathBelow(const std::string& dir, const std::string& top);
