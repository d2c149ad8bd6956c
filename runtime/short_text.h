// Texts of the small tools hold at most 255 single-byte characters; a longer
// result is cut to its first 255 characters without notice.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

constexpr std::size_t MaxText = 255;

std::string Cut(std::string_view text);
// Appends and cuts the result.
void AppendCut(std::string& text, std::string_view tail);

}  // namespace rt
