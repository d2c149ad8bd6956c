// The task counter in "TaskList.Dat": the number of the last task performed.
#pragma once
#include <cstdint>

namespace taskmill {

inline constexpr const char* CounterFileName = "TaskList.Dat";

// 0 when the file cannot be opened or holds no whole number.
std::int16_t ReadCounter();
// Replaces the file whole, so a failed run never leaves it half-written.
void WriteCounter(std::int16_t n);

}  // namespace taskmill
