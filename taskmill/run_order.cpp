#include "taskmill/run_order.h"

#include <memory>

#include "platform/process.h"
#include "runtime/command_line.h"
#include "runtime/short_text.h"
#include "runtime/text_file.h"
#include "taskmill/counter.h"
#include "taskmill/report.h"
#include "taskmill/task_list.h"
#include "taskmill/template.h"

namespace taskmill {

namespace {

constexpr int TaskDone = 0, NothingDone = 1;

// The counter must leave room for the task number in 16 bits.
bool TakeTaskNumber(RunState& state) {
    const std::int16_t counter = ReadCounter();
    if (counter < 0 || counter > 32766) {
        PrintLine("ERROR: Task counter " + std::to_string(counter) +
                  " in TaskList.Dat file is outside 0 to 32766.");
        return false;
    }
    state.taskNumber = static_cast<std::int16_t>(counter + 1);
    return true;
}

bool ReadWantedTask(RunState& state) {
    rt::TextReader taskList;
    if (!taskList.Open(TaskListName)) return false;
    for (int i = 0; i < state.taskNumber; ++i)
        if (!ReadTask(state, taskList)) return false;
    if (!taskList.Close()) FailRun();
    return true;
}

// False when the task leaves the output file as it is.
bool BuildOutput(RunState& state) {
    switch (state.taskKind) {
    case TaskKind::TemplateTask:
        return state.lineCount > 0;
    case TaskKind::SingleLineTask:
        state.lineCount = 1;
        state.lines[0] = state.currentLine;
        AppendExitLine(state);
        return true;
    case TaskKind::LineBlockTask:
        AppendExitLine(state);
        return true;
    case TaskKind::SpacerTask:
        break;
    }
    return false;
}

}  // namespace

int RunTaskmill(const std::vector<std::string>& arguments) {
    // The line store is large; keep it off the stack.
    auto state = std::make_unique<RunState>();
    state->spaceStandIn = ' ';
    state->outputName = rt::Cut((arguments.empty() ? std::string() : arguments[0]) + ".bat");
    if (!TakeTaskNumber(*state)) return NothingDone;
    if (!ReadWantedTask(*state)) return NothingDone;
    if (state->taskKind == TaskKind::TemplateTask && !ExpandTemplateTask(*state)) return NothingDone;
    if (BuildOutput(*state)) WriteOutput(*state);
    WriteCounter(state->taskNumber);
    return TaskDone;
}

}  // namespace taskmill

int TaskmillMain(int argc, char** argv) {
    plat::SetStdoutBinary();
    return taskmill::RunTaskmill(rt::ProgramArguments(argc, argv));
}
