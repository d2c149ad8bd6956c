// HOPTO: checks a drive:directory argument and writes the two-line batch file
// "WayhopTemp.Bat" next to the program, which the calling script then runs to
// change drive and directory.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hopto/io_report.h"

namespace hopto {

enum ExitCode : int { Written = 0, UsageShown = 1, WriteFailed = 217 };

// The program's directory (up to and including its last separator or drive
// colon) followed by "WayhopTemp.Bat", however long.
std::string BatchFilePath(const std::string& programFile);

// The two lines for an argument ("C:" and "cd \"\\TEMP\"" for c:\temp), or
// nothing when the argument is no drive:directory specification or holds a
// double quote or a control character (codes 1 to 31). The whole argument is
// used; each "%" is written as "%%", which the command interpreter reads as one.
std::optional<std::vector<std::string>> BatchLines(const std::string& argument);

// The whole run on the split arguments.
int Run(const std::vector<std::string>& args, const std::string& batchPath);

}  // namespace hopto

int HOPTOMain(int argc, char** argv);
