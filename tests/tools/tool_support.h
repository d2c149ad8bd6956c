// Helpers of the HOPTO and Isthere end-to-end tests.
#pragma once
#include <string>
#include <vector>

namespace tools_test {

// Copies a built program (named by its CTest variable) into dir and answers
// the copy's path. HOPTO writes its batch file next to itself, so every test
// runs its own copy.
std::string CopyProgram(const char* envName, const std::string& dir);

// Lines as the small tools write them: each ended by CR LF.
std::string CrLf(const std::vector<std::string>& lines);

// Splits output into lines at CR LF; a rest without CR LF is a last line
// of its own, so a missing line end shows up in comparisons.
std::vector<std::string> SplitCrLf(const std::string& text);

// Whether this system refuses to write where permissions say no: into a
// read-only file, or a new file into a read-only directory. Root on POSIX,
// and Wine run by root, write anyway; Windows ignores the read-only
// attribute of a directory. Each probes inside the given scratch directory.
bool ReadOnlyFileRefusesWrites(const std::string& scratchDir);
bool ReadOnlyDirectoryRefusesNewFiles(const std::string& scratchDir);

}  // namespace tools_test
