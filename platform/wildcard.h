// The Windows directory-search wildcard rule for long names, so that a POSIX
// directory search returns what a Windows one returns for the same mask.
//
// The mask is the last component of a search pattern (no directory part).
// Rules: trailing dots and spaces of the mask are dropped; "*.*" matches every
// name; "*" matches any run; "?" matches one character other than "."; at a "."
// or at the end of the name a "?" (and the "?"s right after it) may match
// nothing; a "." before "?" or "*" may match the end of the name; a "*" before
// "." does not take the name's last dot, and neither does a final "*" of a mask
// that ended in "."; "<", ">" and '"' typed in the mask are those wildcards.
// Letters compare without regard to case; UTF-8 names are matched by character
// (a byte that is not part of valid UTF-8 counts as a code page 1252 character).
// "." and ".." match like an empty name: only a mask of nothing but wildcards
// finds them ("*", "*.", "?", ".*"). A mask that is empty once its trailing dots
// and spaces are dropped matches nothing.
#pragma once
#include <string_view>
#include <vector>

namespace plat {

// A mask read once, for many names (a directory search); any thread may
// match with it.
class WildcardMask {
public:
    explicit WildcardMask(std::string_view mask);
    bool Matches(std::string_view name) const;

private:
    std::vector<char32_t> expr_;
};

bool WildcardMatch(std::string_view mask, std::string_view name);
// True when the mask holds "*", "?", "<", ">" or '"'.
bool HasWildcards(std::string_view mask);

}  // namespace plat
