#include "taskmill/run_order.h"

#include <chrono>
#include <memory>

#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/lock.h"
#include "platform/process.h"
#include "runtime/command_line.h"
#include "runtime/short_text.h"
#include "runtime/text_file.h"
#include "taskmill/counter.h"
#include "taskmill/input.h"
#include "taskmill/report.h"
#include "taskmill/task_list.h"
#include "taskmill/markers.h"
#include "taskmill/template_task.h"

namespace taskmill {

namespace {

constexpr int TaskDone = 0, NothingDone = 1;

// Held from reading the counter to storing it, so that two runs in one
// folder never take the same task. It is a file of its own because the
// counter file is replaced whole by each run.
inline constexpr const char* LockFileName = "TaskList.Lck";
constexpr auto LockWait = std::chrono::seconds(30);

// False when there is no task list: nothing to do, and no lock file is left
// in a folder that holds no task list.
bool TakeLock(plat::FileLock& lock) {
    if (!plat::GetAttributes(TaskListName) && IsNotFound(plat::LastError())) return false;
    if (!lock.Acquire(LockFileName, LockWait)) FailRun();
    return true;
}

bool TakeTaskNumber(RunState& state) {
    const auto counter = ReadCounter();
    if (!counter) return false;
    state.taskNumber = static_cast<std::int16_t>(*counter + 1);
    return true;
}

bool ReadWantedTask(RunState& state) {
    rt::TextReader taskList;
    if (OpenInput(taskList, TaskListName) != Opened::Yes) return false;
    for (int i = 0; i < state.taskNumber; ++i)
        if (!ReadTask(state, taskList)) return false;
    if (!taskList.Close()) FailRun();
    return true;
}

// A spacer, and a template task with nothing to write, give an empty batch
// file: one left from the previous task would run that task again.
void BuildOutput(RunState& state) {
    switch (state.taskKind) {
    case TaskKind::TemplateTask:
        break;
    case TaskKind::SingleLineTask:
        state.lineCount = 1;
        state.lines[0] = state.currentLine;
        AppendExitLine(state);
        break;
    case TaskKind::LineBlockTask:
        AppendExitLine(state);
        break;
    case TaskKind::SpacerTask:
        state.lineCount = 0;
        break;
    }
}

}  // namespace

int RunTaskmill(const std::vector<std::string>& arguments) {
    // The line store is large; keep it off the stack.
    auto state = std::make_unique<RunState>();
    state->spaceStandIn = ' ';
    state->outputName = rt::Cut((arguments.empty() ? std::string() : arguments[0]) + ".bat");
    plat::FileLock lock;
    if (!TakeLock(lock)) return NothingDone;
    if (!TakeTaskNumber(*state)) return NothingDone;
    if (!ReadWantedTask(*state)) return NothingDone;
    if (state->taskKind == TaskKind::TemplateTask && !ExpandTemplateTask(*state)) return NothingDone;
    BuildOutput(*state);
    WriteOutput(*state);
    WriteCounter(state->taskNumber);
    lock.Release();
    return TaskDone;
}

}  // namespace taskmill

int TaskmillMain(int argc, char** argv) {
    plat::SetStdoutBinary();
    return taskmill::RunTaskmill(rt::ProgramArguments(argc, argv));
}
