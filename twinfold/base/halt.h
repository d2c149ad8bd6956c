// Halting, warnings and the line end of every output line of Twinfold.
// Everything goes to standard output. A leaf header: both halves of the
// program use it, and it includes nothing of the program's own.
#pragma once
#include <ostream>
#include <string_view>

// Writes a line feed; to a console it also flushes, so each line is out as it
// ends. Output to a file or pipe is flushed before a "/c" question, at a halt
// and at the end of the run.
std::ostream& EndLine(std::ostream& out);

// Prints "Program halted by RunAbort, with following error message:", then two
// blanks and the message, and ends the process with exit code 1. The one
// definition of RunAbort is its own build target (halt.cpp), so a build that
// must not end the process (fuzzing) links another in its place.
[[noreturn]] void RunAbort(std::string_view message);
[[noreturn]] void RunAbort2(std::string_view a, std::string_view b);
[[noreturn]] void RunAbort3(std::string_view a, std::string_view b, std::string_view c);
// Prints "WARNING: " and the message; the run goes on.
void RunWarning(std::string_view message);
void RunWarning2(std::string_view a, std::string_view b);
// Prints "ERROR: " and the message; the run goes on.
void RunError(std::string_view message);

// A run that goes to its end exits 2 instead of 0 once it printed any
// "ERROR: " or "WARNING: " line: RunWarning and RunError note it here.
void NoteTrouble();
int NormalExitCode();
