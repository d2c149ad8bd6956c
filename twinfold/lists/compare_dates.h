// Last-write times of two entries, with a tolerance of one 2-second step
// within a calendar day.
#pragma once
#include "twinfold/lists/file_list.h"

constexpr int DateTolerance = 2;

// +1 when a is older than b, -1 when newer, 0 when their times count as equal.
int CompareDates(const FileInf& a, const FileInf& b);
