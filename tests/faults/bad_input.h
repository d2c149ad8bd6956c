// Shared by the bad-input tests: a run whose peak memory is known where the
// platform tells it, and the shape of a Twinfold halt.
#pragma once
#include <string>
#include <vector>

#include "tests/faults/fault_runner.h"

namespace ft {

// Generous: a program that reads its input a line at a time stays far below.
// The thread sanitizer keeps shadow memory beside all that a program touches,
// so a build with it gets a bound of that many times more.
#if defined(__SANITIZE_THREAD__)
constexpr long MemoryBoundKiB = 4 * 512 * 1024;
#else
constexpr long MemoryBoundKiB = 512 * 1024;
#endif

// Runs the program named by the environment variable (see ts::ProgramPath);
// peakKiB is 0 where the platform does not tell it.
Outcome RunProgram(const char* programEnv, const std::vector<std::string>& args, const std::string& cwd);

// The two lines of a Twinfold halt with the message, in the build's line ends.
std::string HaltLines(const std::string& message);

// The message of output that is exactly one Twinfold halt, or "(no halt)".
std::string HaltMessage(const std::string& output);

// The longest single argument the platform passes on.
std::size_t LongestArgument();

}  // namespace ft
