// Isthere: answers through its exit code whether its one argument names an
// existing directory.
#pragma once
#include <string>
#include <vector>

namespace isthere {

enum ExitCode : int { DirectoryExists = 0, NoDirectory = 1, HelpShown = 2 };

// The whole run on the split arguments.
int Run(const std::vector<std::string>& args);

}  // namespace isthere

int IsthereMain(int argc, char** argv);
