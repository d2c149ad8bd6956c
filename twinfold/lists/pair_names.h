// The name rule of the top-level pair being walked: names ignore case where
// either side's file system folds it (every side on Windows), so both lists,
// the subdirectory pairs and the path keys of the work pair names as that
// file system does. Set on the run's thread before a pair starts, while no
// work is out; read on any thread, by every list made for the pair.
#pragma once
#include <string>

#include "twinfold/lists/name_key.h"

NameRule PairNames();
void UsePairNames(NameRule rule);
// The rule of a pair of two directories: asks the file systems (POSIX).
NameRule NamesOfPair(const std::string& dir1, const std::string& dir2);
