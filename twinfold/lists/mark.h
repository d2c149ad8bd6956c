// Marking by criteria. FileList::Mark, FileList::MarkUnary and
// FileList::PairWith (file_list.h) are defined in mark.cpp, together with
// the rule that Sync applies to stale pairs.
#pragma once
#include "twinfold/lists/file_list.h"

// Under Sync a pair whose dates are equal and sizes differ cannot say which is
// newer: both are left alone, with a warning each.
void LeaveStalePairsAlone(FileList& list1, FileList& list2);
// Under Update such a pair is copied when the source was written no earlier
// than the target, or where either side keeps times only to 2 seconds;
// otherwise the target may be the newer file: the pair is left alone with the
// warning of Sync, which names side 1's file first.
enum class UpdateSide { SourceIsFirst, SourceIsSecond };
void MarkSameDateUpdates(FileList& source, FileList& target, UpdateSide side);

// Whether the match type is decided by the files' bytes, and whether it
// compares those of the pair (their sizes and dates have not decided it).
bool IsByteTest(MatchType type);
bool ComparesBytes(MatchType type, const FileInf& first, const FileInf& second);
