/*
 * Takes task list lines apart and reads their numbers, with no state kept between calls.
 * TrimLeadingSpaces and TakeFirstWord change the text they are given, so calling them in turn
 * walks through a line; the other functions only look at theirs. ReadWholeNumber leaves all
 * checking to ParseWholeNumber and merely narrows its result.
 */
#include "taskmill/text_rules.h"

namespace taskmill {

void TrimLeadingSpaces(std::string& text) {
    // For an empty or all-space text the search gives npos, and erase then clears everything.
    text.erase(0, text.find_first_not_of(' '));
}

std::string TakeFirstWord(std::string& text) {
    const auto end = text.find_first_of(" \t");
    if (end == std::string::npos) {
        std::string word;
        word.swap(text);
        return word;
    }
    // A text that starts with a separator gives an empty word, yet still loses that separator.
    std::string word = text.substr(0, end);
    text.erase(0, end + 1);
    return word;
}

namespace {

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Larger than any base used here, so the caller's one comparison rejects non-digits as well.
    return 99;
}

}  // namespace

bool IsSeparatorLine(std::string_view text) {
    // The length test comes first, since text[0] needs a text that isn't empty.
    if (text.size() < 5 || IsAsciiAlnum(text[0])) return false;
    return text.find_first_not_of(text[0]) == std::string_view::npos;
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view word) {
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
    unsigned base = 10;
    if (i < word.size() && word[i] == '$') {
        base = 16;
        ++i;
    } else if (i < word.size() && word[i] == '%') {
        base = 2;
        ++i;
    }
    // Catches "", "-", "$" and "-$", which have no digit left to read.
    if (i == word.size()) return std::nullopt;
    // Decimal may reach 2^31 (only as "-2147483648"); prefixed values up to 2^32 - 1.
    const std::uint64_t limit = base == 10 ? (negative ? 0x80000000u : 0x7FFFFFFFu) : 0xFFFFFFFFu;
    std::uint64_t value = 0;
    for (; i < word.size(); ++i) {
        const int digit = DigitValue(word[i]);
        if (digit >= static_cast<int>(base)) return std::nullopt;
        value = value * base + static_cast<unsigned>(digit);
        // Checked after each digit, so value is below 2^32 before every multiplication and can't
        // overflow 64 bits. Leading zeros cost nothing: the limit is on the value, not the length.
        if (value > limit) return std::nullopt;
    }
    auto bits = static_cast<std::uint32_t>(value);
    // Negating unsigned wraps instead of overflowing: "-$10" turns 16 into 0xFFFFFFF0, which reads
    // as -16.
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

std::optional<std::int16_t> ReadWholeNumber(std::string_view word) {
    const auto value = ParseWholeNumber(word);
    if (!value) return std::nullopt;
    // Larger values wrap and are not refused: 65537 is 0x10001 and becomes 1, 32768 becomes
    // -32768.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(*value) & 0xFFFFu));
}

}  // namespace taskmill
