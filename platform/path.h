// Path syntax of the two platforms: which characters separate components and
// how long a drive prefix is. Every function takes a style whose default is the
// native one, so the Windows rules can be tested on a POSIX host too.
//
// Windows: "\" and "/" separate, "\" is the separator written, and a text whose
// second character is ":" has a 2-character drive prefix.
// POSIX: only "/" separates (a backslash is an ordinary character) and there
// are no drives.
#pragma once
#include <cstddef>
#include <string_view>

namespace plat {

enum class PathStyle { Native, Windows, Posix };

PathStyle Resolve(PathStyle style);
char Separator(PathStyle style = PathStyle::Native);
bool IsSeparator(char c, PathStyle style = PathStyle::Native);
std::size_t DrivePrefixLength(std::string_view text, PathStyle style = PathStyle::Native);
// Position of the last separator in the text, or npos.
std::size_t LastSeparator(std::string_view text, PathStyle style = PathStyle::Native);

}  // namespace plat
