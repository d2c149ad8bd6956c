// What a program learns about its own process.
#pragma once
#include <optional>
#include <string>

namespace plat {

// Full path of the running program file (empty, with the error, on failure).
std::string ProgramFilePath();

// The raw command line as the process received it (Windows), or nothing
// where the system hands over an argument vector instead (POSIX).
std::optional<std::string> RawCommandLine();

// Standard output takes bytes as written: no line-end translation.
void SetStdoutBinary();

// Whether standard output is a terminal or console, where a person reads each
// line as it comes; a file or pipe can take the output in blocks.
bool StdoutIsConsole();

}  // namespace plat
