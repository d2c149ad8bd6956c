// Taskmill's task lists: the input is "TaskList.Txt". Every task is read in
// turn, as the runs for the tasks 1, 2, ... would read them, until the list
// is exhausted or a run would end with a message.
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "runtime/short_text.h"
#include "runtime/text_file.h"
#include "taskmill/task_list.h"
#include "taskmill/text_rules.h"

using taskmill::TaskKind;

namespace {

void CheckTask(const taskmill::RunState& s, std::string_view input) {
    const std::string& head = s.currentLine;
    fuzz::Check(head.size() <= rt::MaxText, "a head line holds at most 255 characters", input);
    fuzz::Check(head.empty() || head[0] != ' ', "a head line has no leading spaces", input);
    fuzz::Check(head.find_first_of("\r\n") == std::string::npos, "a head line holds no line end", input);
    switch (s.taskKind) {
    case TaskKind::SpacerTask:
        fuzz::Check(head.empty() || taskmill::IsSeparatorLine(head), "a spacer is blank or a separator",
                    input);
        break;
    case TaskKind::TemplateTask:
        fuzz::Check(head[0] == '@', "a template task's head line begins with @", input);
        break;
    case TaskKind::SingleLineTask:
        fuzz::Check(!head.empty() && head[0] != '@', "a single line is a command", input);
        break;
    case TaskKind::LineBlockTask:
        fuzz::Check(s.lineCount >= 0 && s.lineCount < taskmill::LineStoreSize,
                    "a line block and its Exit line fit the line store", input);
        for (int j = 0; j < s.lineCount; ++j)
            fuzz::Check(s.lines[static_cast<std::size_t>(j)].size() <= rt::MaxText &&
                            s.lines[static_cast<std::size_t>(j)].find_first_of("\r\n") == std::string::npos,
                        "a block line is one line of at most 255 characters", input);
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::string_view input = fuzz::AsText(data, size);
    fuzz::WriteBytes("TaskList.Txt", input);
    rt::TextReader list;
    if (!list.Open("TaskList.Txt")) fuzz::Fail("the task list opens", input);
    static auto state = std::make_unique<taskmill::RunState>();
    *state = taskmill::RunState{};
    // Every task takes at least one character of the list (its head line and line end).
    for (std::size_t task = 1; task <= size + 1; ++task) {
        if (!taskmill::ReadTask(*state, list)) break;
        fuzz::Check(task <= size, "the list ends before it runs out of characters", input);
        CheckTask(*state, input);
    }
    fuzz::Check(list.Close(), "reading the task list raised no error", input);
    return 0;
}
