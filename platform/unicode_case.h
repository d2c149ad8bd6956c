// Simple (one-to-one) upper-casing of code points, as a case-insensitive name
// comparison needs it: ASCII, Latin-1, Latin Extended, Greek, Cyrillic,
// Armenian, Glagolitic, Coptic, fullwidth Latin, circled letters and Roman
// numerals. Other code points stay as they are; nothing depends on the locale.
// Code points outside the Basic Multilingual Plane keep their case, as the
// Windows file system compares names by UTF-16 unit.
#pragma once
#include <string>
#include <string_view>

namespace plat {

char32_t UpperCase(char32_t c);
// The UTF-8 name with every code point upper-cased; bytes that are not valid
// UTF-8 stay as they are. Two names are one name on Windows when their
// folded texts are equal.
std::string FoldNameCase(std::string_view utf8);

}  // namespace plat
