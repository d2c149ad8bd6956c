// What a program learns about its own process.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Full path of the running program file (empty, with the error, on failure).
std::string ProgramFilePath();

// The raw command line as the process received it (Windows), or nothing
// where the system hands over an argument vector instead (POSIX).
std::optional<std::string> RawCommandLine();

// The arguments after the program name as the C runtime's usual splitting
// gives them (blanks and tabs separate, double quotes group, a backslash
// before a quote stands for it). Windows: split from the wide command line and
// converted to UTF-8, so no name is lost to the code page; POSIX: argv as is.
std::vector<std::string> UsualArguments(int argc, char** argv);

// Standard output takes bytes as written: no line-end translation.
void SetStdoutBinary();

// Whether standard output is a terminal or console, where a person reads each
// line as it comes; a file or pipe can take the output in blocks.
bool StdoutIsConsole();
// The same for standard error.
bool StderrIsConsole();
// Writes UTF-8 text to standard error at once, unbuffered; a console shows
// every character. False when it could not be written.
bool WriteToStderr(std::string_view text);
// Shows the text (one row, no line end) on the console of standard error
// from the start of the cursor's row, with everything from there to the end
// of the screen cleared, and leaves the cursor at the row's start: nothing of
// a longer text drawn there before stays, nor of one that a console made
// narrower has wrapped onto the rows below. False when it could not be written.
bool RedrawStderrRow(std::string_view text);
// The width in characters of the console that standard error shows on, or 0
// when it is no console or does not say.
int StderrColumns();

}  // namespace plat
