// "Mirror1" and "Mirror2": the target side is made equal to the source side.
// The source's files that the target lacks, or whose date or size differs
// from their partner's, are copied; the target's files that the source lacks
// are deleted. Under "/r" each subdirectory pair does the same: a target
// directory that the source lacks is emptied file by file and then removed;
// a source directory that the target lacks is made there, empty or not,
// where the file set takes every name (under other masks, by the first copy).
// A target directory that the source lacks and that is hidden or system is
// left out, as hidden and system files are: nothing in it is deleted (unless
// "/h" takes them in).
#pragma once
#include <string>

#include "twinfold/command/recursion.h"

class FileList;

// The side (1 or 2) that the action word makes equal to the other; 0 when
// the word is no mirror.
int MirrorTarget(const std::string& action);
// The marks and actions of one pair; the walk then scans both sides.
void Mirror(int target, FileList& list1, FileList& list2);
// Whether the walk takes the pair: a target directory that the source lacks
// and that the lists leave out (hidden or system) is left alone.
bool MirrorTakesPair(int target, const FileList& list1, const FileList& list2, FoundOn found);
// Before a pair acts: false when it is to be left alone. A target directory
// that the source has and the target lacks is made first.
bool PrepareMirrorPair(int target, const FileList& list1, const FileList& list2, FoundOn found);
// After a pair and its subdirectories: whether its target directory is one
// the source lacks, to be removed when it became empty.
bool RemovesMirroredDir(int target, const FileList& list1, const FileList& list2, FoundOn found);
