// The state of one Taskmill run: the task last read from the task list and
// the batch text being built for it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace taskmill {

enum class TaskKind { TemplateTask, SingleLineTask, LineBlockTask, SpacerTask };

constexpr int LineStoreSize = 5000;
constexpr int MaxParams = 26;

struct RunState {
    std::int16_t lineCount = 0;
    // May exceed MaxParams; only the first MaxParams words are kept in params.
    std::int16_t paramCount = 0;
    std::int16_t taskNumber = 0;
    std::vector<std::string> lines = std::vector<std::string>(LineStoreSize);  // lines[0] is line 1
    std::array<std::string, MaxParams> params{};                               // params[0] is parameter 1
    std::array<bool, MaxParams> markerUsed{};
    std::string outputName;
    std::string templateName;
    char spaceStandIn = ' ';
    std::string currentLine;
    TaskKind taskKind = TaskKind::SpacerTask;
};

}  // namespace taskmill
