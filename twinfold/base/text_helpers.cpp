/*
 * Builds, cuts and searches strings by positions counted in bytes from 1, and compares names
 * without regard to ASCII case. The appending helpers pass their destination as the first part of
 * a wider join, so only the joins have to cope with parts that view the destination. A position
 * outside the text gives an empty result, a zero or no change.
 */
#include <string>
#include <utility>

#include "twinfold/base/text_helpers.h"

#include "platform/text_encoding.h"

// The parts may be views of the destination itself (the destination as the
// first part is the documented case), so every join builds its result apart
// and only then replaces or extends the destination.
void Join2(std::string& dest, std::string_view a, std::string_view b) {
    std::string joined;
    joined.reserve(a.size() + b.size());
    joined.append(a).append(b);
    dest = std::move(joined);
}

void Join3(std::string& dest, std::string_view a, std::string_view b, std::string_view c) {
    std::string joined;
    joined.reserve(a.size() + b.size() + c.size());
    joined.append(a).append(b).append(c);
    dest = std::move(joined);
}

void Join5(std::string& dest, std::string_view a, std::string_view b, std::string_view c,
           std::string_view d, std::string_view e) {
    std::string joined;
    joined.reserve(a.size() + b.size() + c.size() + d.size() + e.size());
    joined.append(a).append(b).append(c).append(d).append(e);
    dest = std::move(joined);
}

void Append2(std::string& dest, std::string_view a, std::string_view b) {
    Join3(dest, dest, a, b);
}

void Append3(std::string& dest, std::string_view a, std::string_view b, std::string_view c) {
    // The empty fifth part adds nothing, so the five-part join serves here too.
    Join5(dest, dest, a, b, c, {});
}

void Append4(std::string& dest, std::string_view a, std::string_view b, std::string_view c,
             std::string_view d) {
    Join5(dest, dest, a, b, c, d);
}

void DelChars(std::string& text, int p, int n) {
    const int len = static_cast<int>(text.size());
    if (p < 1 || p > len) return;
    // From p to the end there are len - p + 1 characters: for "abcdef" and p = 4 that is 3, so a
    // count of 3 or 99 leaves "abc".
    if (n >= len - p + 1) {
        text.resize(p - 1);
        return;
    }
    // A negative n would turn into a huge unsigned count and erase everything from p on.
    if (n > 0) text.erase(p - 1, n);
}

int PosFrom(std::string_view text, std::string_view pattern, int s) {
    if (s < 1 || pattern.empty()) return 0;
    if (static_cast<std::size_t>(s - 1) > text.size()) return 0;
    const auto at = text.find(pattern, s - 1);
    // Offset 4 becomes position 5; 0 is free to mean "not found" because positions begin at 1.
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

void CopyChars(std::string& dest, std::string_view text, int p, int n) {
    const int len = static_cast<int>(text.size());
    // p may be len + 1, where substr gives an empty view; beyond that it would throw.
    if (p < 1 || n <= 0 || p > len + 1) {
        dest.clear();
        return;
    }
    dest.assign(text.substr(p - 1, n));
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

bool EqualsEither(std::string_view text, std::string_view a, std::string_view b) {
    return EqualNoCase(text, a) || EqualNoCase(text, b);
}

bool EqualsAnyOf5(std::string_view text, std::string_view a, std::string_view b,
                  std::string_view c, std::string_view d, std::string_view e) {
    return EqualsEither(text, a, b) || EqualsEither(text, c, d) || EqualNoCase(text, e);
}

bool IsEightDot3(std::string_view name) {
    const auto dot = name.rfind('.');
    const std::string_view base = dot == std::string_view::npos ? name : name.substr(0, dot);
    // The period stays in ext, so the limit of 4 below allows three characters after it.
    const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
    // Only base can hold a further period, as ext starts at the last one: "A.B.C" has the base
    // "A.B" and fails.
    return plat::CharacterCount(base) <= 8 && base.find('.') == std::string_view::npos &&
           plat::CharacterCount(ext) <= 4;
}
