// Marking by criteria. FileList::Mark, FileList::MarkUnary and
// FileList::PairWith (file_list.h) are defined in mark.cpp, together with
// the rule that Sync applies to stale pairs.
#pragma once
#include "twinfold/lists/file_list.h"

// Under Sync a pair whose dates are equal and sizes differ cannot say which is
// newer: both are left alone, with a warning each.
void LeaveStalePairsAlone(FileList& list1, FileList& list2);

// Whether the match type is decided by the files' bytes, and whether it
// compares those of the pair (their sizes and dates have not decided it).
bool IsByteTest(MatchType type);
bool ComparesBytes(MatchType type, const FileInf& first, const FileInf& second);
