// The switches and file markers after the action word.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Resets the switches that every invocation starts from, then sorts
// args[first...] into switches and file markers.
void ParseModifiers(const std::vector<std::string>& args, std::size_t first);
// The halt message for a switch of those that take a value whose value is
// not one it takes ("Switch /w1000 not understood: retries take 1 to 3
// digits."), or "" (a good value, or no such switch). Such a word is kept
// with the file markers and halts when they are applied.
std::string BadSwitchValue(const std::string& arg);
// True (and the switch applied) when arg is a switch; otherwise nothing
// changes. A "/x" mask that holds a path separator is a warning.
bool ParseSwitch(const std::string& arg);
// The file that the last "/log:" switch of the invocation names, or "" (args
// as ParseModifiers's caller has them), read before the rest of it.
std::string LogFileName(const std::vector<std::string>& args);
