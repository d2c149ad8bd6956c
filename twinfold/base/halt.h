// Halting Twinfold. Everything goes to standard output. A leaf header: both
// halves of the program use it; it brings the line end and the warnings of
// messages.h along, which every caller of RunAbort also prints with.
#pragma once
#include <string_view>

#include "twinfold/base/messages.h"

// Prints "Program halted by RunAbort, with following error message:", then two
// blanks and the message, and ends the process with exit code 1. The one
// definition of RunAbort is its own build target (halt.cpp), so a build that
// must not end the process (fuzzing) links another in its place.
[[noreturn]] void RunAbort(std::string_view message);
[[noreturn]] void RunAbort2(std::string_view a, std::string_view b);
[[noreturn]] void RunAbort3(std::string_view a, std::string_view b, std::string_view c);
// A halt with a system error behind it: its reason follows the message
// (TellReason of messages.h).
[[noreturn]] void RunAbortBecause(std::string_view message, unsigned error);
// The error of the halt under way, or 0.
unsigned HaltReason();
