// Reading the invocation: the directory pairs (from the arguments or from a
// control file), the action word, and the switches and file markers after it.
#pragma once
#include <string>
#include <vector>

#include "twinfold/command/pair_table.h"
#include "twinfold/command/switches.h"


// What the run does: filled while the invocation is read, unchanged afterwards.
struct RunPlan {
    PairTable Pairs;
    std::string Action;
    std::vector<std::string> Modifiers;  // the file markers as typed, in order

    int NPairs() const { return static_cast<int>(Pairs.size()); }
    int NModifiers() const { return static_cast<int>(Modifiers.size()); }
};

// The one plan of the run.
RunPlan& Plan();

// args are the arguments after the program name; positions below count from 0.
void ReadDirectArgs(const std::vector<std::string>& args);
void ReadControlFile(const std::vector<std::string>& args);
// One line of a control file: a pair, a warning, or nothing.
void ParseControlLine(const std::string& line);
// The usage text up to its halt: the switches, then the first form of the
// invocation.
void PrintUsageLines();
[[noreturn]] void ShowUsage();
