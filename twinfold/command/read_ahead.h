// Lists of the subdirectory pairs that the walk takes next, read by the
// workers while the run's own thread works on the pairs before them.
//
// Contract:
// - A WalkStep(index) lives while the walk is in the subdirectory pair of
//   that index (in the order the walk takes them) of the pair it was in.
// - ReadPairAhead(t1, t2, childFiles, scanSide, index) asks a worker to read
//   both lists of the subdirectory pair of that index of the pair the walk is
//   in; with scanSide 1 or 2 the worker, once it has read them, asks in turn
//   for the first subdirectory pairs of that side's list (side texts made as
//   the walk makes them: the directory, the name, a separator and
//   childFiles), and they for theirs. Workers read the waiting pairs in the
//   order the walk will take them, so the lists of a pair the walk goes down
//   into are mostly read before it gets there. Nothing is asked without
//   workers, for a side text of several masks (their reading can halt), for
//   a text asked for already, or while as many lists as the bound allows are
//   waiting.
// - ReadSideAhead(fileSet) asks for the list of one side text of the pair the
//   walk is in, before the pairs below it (the other side is read meanwhile).
// - TakeList(fileSet) answers the list of that text as MakeFileList would
//   make it now: the list read ahead when its directory was not touched by
//   the run since the request (no copy, move, delete, directory made or
//   removed there, and no work into it still out; a list asked for by a
//   worker counts from its parent's request), else a list read now. A read
//   ahead that no worker has started yet is taken back and done here.
// - ForgetList(fileSet) forgets the list of that text; ForgetUnder(dir)
//   every list of a text in dir or below it (a pair the walk leaves out, or
//   has finished). DropReadAhead() forgets every list not taken (at the end
//   of a top-level pair: the next pair may write where this one read).
// - ChildSideText(dir, name, childFiles): the side text of the subdirectory
//   name of a list's directory dir (MyPath), as the walk and the read-ahead
//   both make it: a text read ahead is found only under the same bytes.
// - CountReadAhead(): how many lists TakeList took as read ahead (hits), how
//   many of those were read before the walk came to them (done), and how
//   many it read again although they were asked for (misses).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class FileList;

class WalkStep {
public:
    explicit WalkStep(std::uint32_t index);
    ~WalkStep();
    WalkStep(const WalkStep&) = delete;
    WalkStep& operator=(const WalkStep&) = delete;
};
std::string ChildSideText(const std::string& dir, const std::string& name, const std::string& childFiles);
void ReadPairAhead(const std::string& t1, const std::string& t2, const std::string& childFiles, int scanSide,
                   std::uint32_t index);
void ReadSideAhead(const std::string& fileSet);
std::unique_ptr<FileList> TakeList(const std::string& fileSet);
void ForgetList(const std::string& fileSet);
void ForgetUnder(const std::string& dir);
void DropReadAhead();
// Waits until no worker reads a text in dir (a directory with its final
// separator) or below it, a list or a quick look at its names: such a
// directory cannot be removed on Windows while it is read.
void WaitForReadsUnder(const std::string& dir);
struct ReadAheadCounts {
    std::uint64_t hits, misses, done;
};
ReadAheadCounts CountReadAhead();
