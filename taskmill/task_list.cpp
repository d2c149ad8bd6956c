/*
 * Parses one task at a time from the open task list into the run state and writes the finished
 * batch file. Each ReadTask call continues where the last one stopped, so reaching task 5 means
 * reading the four before it, blocks included.
 */
#include "taskmill/task_list.h"

#include <string>

#include "platform/file_io.h"
#include "taskmill/report.h"
#include "taskmill/text_rules.h"

namespace taskmill {

namespace {

void ReadLineOrFail(rt::TextReader& file, std::string& line) {
    if (!file.ReadLine(line)) FailRun();
}

bool ReadLineBlock(RunState& state, rt::TextReader& taskList, std::int16_t count) {
    // The block and its "Exit" line must fit the line store.
    if (count < 0 || count > LineStoreSize - 1) {
        PrintLine("ERROR: Line count " + std::to_string(count) +
                  " in TaskList.Txt file is outside 0 to " + std::to_string(LineStoreSize - 1) + ".");
        return false;
    }
    state.lineCount = count;
    state.paramCount = 0;
    state.taskKind = TaskKind::LineBlockTask;
    for (int j = 0; j < count; ++j) {
        ReadLineOrFail(taskList, state.lines[j]);
        // With a count of 3 and two lines left, this stops after the second; the end after the
        // last line is normal.
        if (j + 1 < count && taskList.AtEnd()) {
            PrintLine("ERROR: Not enough lines for last task in TaskList.Txt file.");
            return false;
        }
    }
    return true;
}

}  // namespace

bool ReadTask(RunState& state, rt::TextReader& taskList) {
    ReadLineOrFail(taskList, state.currentLine);
    TrimLeadingSpaces(state.currentLine);
    // An empty last line ends the list; elsewhere it is a spacer.
    if (state.currentLine.empty() && taskList.AtEnd()) return false;
    if (state.currentLine.empty() || IsSeparatorLine(state.currentLine)) {
        state.taskKind = TaskKind::SpacerTask;
        return true;
    }
    // Provisional: a leading number makes ReadLineBlock change the kind.
    state.taskKind = state.currentLine[0] == '@' ? TaskKind::TemplateTask : TaskKind::SingleLineTask;
    std::string rest = state.currentLine;
    const auto count = ReadWholeNumber(TakeFirstWord(rest));
    if (!count) return true;
    return ReadLineBlock(state, taskList, *count);
}

void AppendExitLine(RunState& state) {
    // After three lines, "Exit" goes into lines[3] and the count becomes 4.
    state.lines[state.lineCount] = "Exit";
    ++state.lineCount;
}

void WriteOutput(const RunState& state) {
    // Entries past lineCount may still hold lines of earlier tasks.
    const std::vector<std::string> lines(state.lines.begin(), state.lines.begin() + state.lineCount);
    if (!plat::ReplaceFileContents(state.outputName, rt::CrLfText(lines))) FailRun();
}

}  // namespace taskmill
