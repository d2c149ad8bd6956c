// A plain backtracking matcher written from the wildcard rules of the
// directory search, which the targets compare the program's answers with:
// trailing dots and spaces dropped, "*.*" matches all, "?" becomes DOS_QM, a
// "." before "?" or "*" DOS_DOT, a "*" before "." DOS_STAR, a final "*" of a
// mask that ended in "." DOS_STAR; "<", ">" and '"' typed are those wildcards.
// It compares ASCII letters without case and backtracks without memory.
#pragma once
#include <string>
#include <string_view>

namespace fuzz {

bool ReferenceMatch(const std::string& mask, std::string name);
// Input the reference can judge: ASCII only.
bool Ascii(std::string_view s);
// The reference backtracks without memory: keep it to a few stars.
bool SmallEnough(std::string_view mask, std::string_view name);

}  // namespace fuzz
