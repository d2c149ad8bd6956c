// Lists of the subdirectory pairs that the walk takes next, read by the
// workers while the run's own thread works on the pairs before them.
//
// Contract:
// - ReadAhead(fileSet) asks a worker to read the list of a side text; it does
//   nothing without workers, for a text of several masks (their reading can
//   halt), or while as many lists as the bound allows are waiting.
// - TakeList(fileSet) answers the list of that text as MakeFileList would
//   make it now: the list read ahead when its directory was not touched by
//   the run since the request (no copy, move, delete, directory made or
//   removed there, and no work into it still out), else a list read now. A
//   read ahead that no worker has started yet is taken back and done here.
// - DropReadAhead() forgets every list not taken (at the end of a top-level
//   pair: the next pair may write where this one read).
#pragma once
#include <memory>
#include <string>

class FileList;

void ReadAhead(const std::string& fileSet);
std::unique_ptr<FileList> TakeList(const std::string& fileSet);
void DropReadAhead();
// Forgets the one list of that text, if it was asked for.
void ForgetList(const std::string& fileSet);
