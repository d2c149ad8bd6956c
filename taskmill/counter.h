// The task counter in "TaskList.Dat": the number of the last task performed.
#pragma once
#include <cstdint>
#include <optional>

namespace taskmill {

inline constexpr const char* CounterFileName = "TaskList.Dat";
// The largest counter that leaves room for the next task number in 16 bits.
inline constexpr std::int32_t MaxCounter = 32766;

// 0 when the file does not exist or holds nothing but blanks and line ends.
// Nothing when the run must end with exit code 1: the file holds something
// other than a whole number, a number outside 0 to MaxCounter (named as it is
// written), or is UTF-16 text (a message has been printed).
// A file that cannot be read ends the run with the run-time error report.
std::optional<std::int16_t> ReadCounter();
// Replaces the file whole, so a failed run never leaves it half-written.
void WriteCounter(std::int16_t n);

}  // namespace taskmill
