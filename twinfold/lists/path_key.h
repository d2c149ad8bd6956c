// The one rule by which the run names a path when it asks whether two pieces
// of work touch the same file or directory (the work pool's effects, the
// touch clock of the lists read ahead): "/" between names, no trailing
// separator, and folded for case where the pair's names ignore case.
#pragma once
#include <string>
#include <string_view>

std::string PathKey(std::string_view path);
