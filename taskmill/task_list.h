// Reading "TaskList.Txt" one task at a time, and writing a task's batch text.
#pragma once
#include "runtime/text_file.h"
#include "taskmill/run_state.h"

namespace taskmill {

inline constexpr const char* TaskListName = "TaskList.Txt";

// Reads the next task into state. False when the run must end with exit
// code 1: the list is exhausted (no message), or a line block is too short or
// has an impossible count (a message has been printed).
bool ReadTask(RunState& state, rt::TextReader& taskList);

void AppendExitLine(RunState& state);

// Replaces outputName whole with the first lineCount lines.
void WriteOutput(const RunState& state);

}  // namespace taskmill
