// Standard output of the small tools: every line ends with CR LF on both
// builds, so standard output is switched to binary mode before the first line.
#pragma once
#include <string_view>
#include <vector>

namespace rt {

void PrintLine(std::string_view line);
void PrintLines(const std::vector<std::string_view>& lines);

}  // namespace rt
