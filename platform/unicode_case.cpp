/*
 * Upper-cases code points with range arithmetic and small constant tables, and folds whole UTF-8
 * names with it. UpperCase tries the large regular blocks first, then the alternating pairs, the
 * single exceptions and the shifted ranges, and returns what matches none of them. FoldNameCase
 * decodes a name, maps each code point and encodes it again.
 */
#include "platform/unicode_case.h"

#include <cstddef>

#include "platform/text_encoding.h"

namespace plat {

namespace {

// Ranges where upper and lower case alternate, upper case first when the
// range's first code point is even ("even" pairs) or odd ("odd" pairs).
struct PairRange {
    char32_t first, last;
};

constexpr PairRange kEvenUpper[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x014A, 0x0177}, {0x0182, 0x0185}, {0x01A0, 0x01A5},
    {0x01DE, 0x01EF}, {0x01F8, 0x021F}, {0x0222, 0x0233}, {0x0246, 0x024F}, {0x03D8, 0x03EF},
    {0x0460, 0x0481}, {0x048A, 0x04BF}, {0x04D0, 0x052F}, {0x1E00, 0x1E95}, {0x1EA0, 0x1EFF},
    {0x2C80, 0x2CE3}, {0xA640, 0xA66D}, {0xA680, 0xA69B}, {0xA722, 0xA72F}, {0xA732, 0xA76F},
};

// Ranges whose upper case lies a fixed distance below.
struct Shift {
    // Both ends are included, and by is subtracted from the lower case: 0x24D0 - 26 gives 0x24B6.
    char32_t first, last, by;
};

constexpr Shift kShifts[] = {
    {0x0561, 0x0586, 0x30}, {0x2170, 0x217F, 0x10}, {0x24D0, 0x24E9, 26},
    {0x2C30, 0x2C5E, 0x30}, {0xFF41, 0xFF5A, 0x20},
};
constexpr PairRange kOddUpper[] = {
    {0x0139, 0x0148}, {0x0179, 0x017E}, {0x01CD, 0x01DC}, {0x04C1, 0x04CE},
};

// True only for the lower-case half of a pair, whose parity differs from upperParity: with 0,
// 0x0101 is true and 0x0100 false. An upper-case letter is thus left alone.
bool InPairs(char32_t c, const PairRange* ranges, std::size_t count, unsigned upperParity) {
    for (std::size_t i = 0; i < count; ++i)
        if (c >= ranges[i].first && c <= ranges[i].last) return (c & 1) != upperParity;
    return false;
}

struct Single {
    char32_t lower, upper;
};

// Lower-case letters whose partner follows no range rule, such as 0x01C6, whose upper case lies
// two below.
constexpr Single kSingles[] = {
    {0x00FF, 0x0178}, {0x0180, 0x0243}, {0x0188, 0x0187}, {0x018C, 0x018B}, {0x0192, 0x0191},
    {0x0195, 0x01F6}, {0x0199, 0x0198}, {0x019A, 0x023D}, {0x019E, 0x0220}, {0x01A8, 0x01A7},
    {0x01AD, 0x01AC}, {0x01B0, 0x01AF}, {0x01B4, 0x01B3}, {0x01B6, 0x01B5}, {0x01B9, 0x01B8},
    {0x01BD, 0x01BC}, {0x01BF, 0x01F7}, {0x01C6, 0x01C4}, {0x01C9, 0x01C7}, {0x01CC, 0x01CA},
    {0x01DD, 0x018E}, {0x01F3, 0x01F1}, {0x01F5, 0x01F4}, {0x023C, 0x023B}, {0x0242, 0x0241},
    {0x03AC, 0x0386}, {0x03AD, 0x0388}, {0x03AE, 0x0389}, {0x03AF, 0x038A}, {0x03C2, 0x03A3},
    {0x03CC, 0x038C}, {0x03CD, 0x038E}, {0x03CE, 0x038F}, {0x04CF, 0x04C0},
};

}  // namespace

char32_t UpperCase(char32_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
    // 0xF7 is the division sign, not a letter. 0xFF lies outside the range because its upper case,
    // 0x0178, comes from kSingles.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    // Final sigma, 0x03C2, is left to kSingles, which gives it 0x03A3, the same capital as 0x03C3;
    // subtracting 32 would give 0x03A2.
    if (c >= 0x03B1 && c <= 0x03CB && c != 0x03C2) return c - 32;
    if (c >= 0x0430 && c <= 0x044F) return c - 32;
    // This row lies 80 above its capitals: 0x0451 becomes 0x0401.
    if (c >= 0x0450 && c <= 0x045F) return c - 80;
    if (InPairs(c, kEvenUpper, sizeof kEvenUpper / sizeof *kEvenUpper, 0)) return c - 1;
    // Here capitals are odd, so 0x013A becomes 0x0139.
    if (InPairs(c, kOddUpper, sizeof kOddUpper / sizeof *kOddUpper, 1)) return c - 1;
    for (const Single& s : kSingles)
        if (s.lower == c) return s.upper;
    for (const Shift& s : kShifts)
        if (c >= s.first && c <= s.last) return c - s.by;
    return c;
}

std::string FoldNameCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // NextCodePoint moves i even when it fails, so the position of a bad byte must be saved to
        // copy it unchanged.
        const std::size_t at = i;
        char32_t cp = 0;
        if (NextCodePoint(utf8, i, cp)) AppendUtf8(cp < 0x10000 ? UpperCase(cp) : cp, out);
        else out += utf8[at];
    }
    return out;
}

}  // namespace plat
