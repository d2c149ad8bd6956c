// Last-write times of two entries, on one time line (UTC), with a tolerance
// of 2 seconds: file systems that keep times in 2-second steps (FAT) give a
// copy a time up to that much off its source's.
#pragma once
#include "twinfold/lists/file_list.h"

constexpr int DateTolerance = 2;

// +1 when a is older than b, -1 when newer, 0 when their times count as equal.
int CompareDates(const FileInf& a, const FileInf& b);
