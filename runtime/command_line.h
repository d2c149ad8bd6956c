// The suite's command-line splitting rule (HOPTO, Taskmill, Isthere):
//  1. characters 1..32 separate arguments; runs count as one, leading ones skipped;
//  2. a double quote opens a stretch that the next double quote closes, a single
//     quote likewise; inside one kind the other is ordinary; separators inside a
//     stretch belong to the argument;
//  3. the opening and closing quotes are dropped; two equal quotes in a row
//     that would open or close a stretch are both dropped, so "" alone is an
//     empty argument;
//  4. the first word (the program name as typed) is not an argument.
// Arguments are kept whole: a program that keeps a shorter text cuts it itself.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Splits a whole command line, program name included, into the arguments.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The program's arguments: the raw command line split by the rule above on
// Windows, the argument vector as given on POSIX.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace rt
