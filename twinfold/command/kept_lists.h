// Lists the guard on deletions read before the run changed anything, kept
// for the walk so that a guarded run reads each directory once.
//
// Contract:
// - KeptLists gathers lists, by side text, up to a bound of entries (files
//   and subdirectories) in all; Keep answers false when the list would pass
//   it, holds a link or a name it could not read, or holds its directory
//   open (the caller then lets the list go, and the walk reads it again).
// - KeepForWalk(store) hands a store to the walk, run's thread only, at the
//   touch clock of that moment; it replaces any store handed before.
// - TakeKeptList(fileSet) answers the kept list of that text, its marks and
//   pairings cleared as a fresh list has them, or null: none kept, the name
//   rule of the pair changed, or the run touched its directory since the
//   store was handed over. Each list is answered at most once.
// - IsKept(fileSet), from any thread: whether TakeKeptList may answer it
//   (so the read-ahead need not read it).
// - DropKeptLists() forgets them all (the end of a top-level pair).
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "twinfold/lists/file_list.h"

class KeptLists {
public:
    explicit KeptLists(std::size_t maxEntries) : room_(maxEntries) {}
    bool Keep(const std::string& fileSet, std::unique_ptr<FileList>& list);
    std::map<std::string, std::unique_ptr<FileList>> Lists;

private:
    std::size_t room_;
};

void KeepForWalk(KeptLists store);
std::unique_ptr<FileList> TakeKeptList(const std::string& fileSet);
bool IsKept(const std::string& fileSet);
void DropKeptLists();
