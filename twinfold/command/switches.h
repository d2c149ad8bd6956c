// The switches and file markers after the action word.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Resets the switches that every invocation starts from, then sorts
// args[first...] into switches and file markers.
void ParseModifiers(const std::vector<std::string>& args, std::size_t first);
// True (and the switch applied) when arg is a switch; otherwise nothing changes.
bool ParseSwitch(const std::string& arg);
// The file that the last "/log:" switch of the invocation names, or "" (args
// as ParseModifiers's caller has them), read before the rest of it.
std::string LogFileName(const std::vector<std::string>& args);
