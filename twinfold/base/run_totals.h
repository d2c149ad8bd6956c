// What a run has done, counted as it goes, and the one line that sums it up
// (on a console's standard error at the end, and on standard output under
// "/s"). The counts follow the lines the run prints, "/q" or not: a file
// copied for each "Copying " whose copy succeeded, moved for "Moving ",
// deleted for "Deleting " (files, not directories), compared for "Comparing
// file "; the bytes copied are the sizes of the files copied; the ERROR and
// WARNING lines are those printed that begin "ERROR: " or "WARNING: ". The
// time runs from the start of the process. Any thread may count.
#pragma once
#include <cstdint>
#include <string>

enum class FileDone { Copied, Moved, Deleted, Compared };
enum class TroubleLine { Error, Warning };

void CountFile(FileDone what, std::uint64_t bytes = 0);
void CountTroubleLine(TroubleLine kind);

std::uint64_t BytesCopiedSoFar();
std::uint64_t FilesCopiedSoFar();
std::uint64_t ErrorLinesSoFar();
double SecondsSoFar();

// "Summary: files copied 3, moved 0, deleted 1, compared 2; bytes copied
// 12345; ERROR lines 0, WARNING lines 1; time 0.4 s"
std::string SummaryText();
