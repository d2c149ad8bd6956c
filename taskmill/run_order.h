// One Taskmill run: performs the next task of "TaskList.Txt" and answers
// with the exit code (0 task performed, 1 nothing left to do or a bad list).
#pragma once
#include <string>
#include <vector>

namespace taskmill {

int RunTaskmill(const std::vector<std::string>& arguments);

}  // namespace taskmill

int TaskmillMain(int argc, char** argv);
