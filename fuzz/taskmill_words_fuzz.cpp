// Taskmill's small text rules: whole numbers (against an independent reading
// of the same rule), separator lines, first words and leading spaces.
#include <string>

#include "fuzz/fuzz_support.h"
#include "taskmill/text_rules.h"

namespace {

// The start value 99 is above both bases' limits, so a character that is no digit fails the same
// test as a digit too large for the base: '7' in base 2 and 'z' in base 16 both give -1.
int Digit(char c, int base) {
    int v = 99;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}

// Sign, base prefix, digits of the base and nothing else; decimal within the
// 32-bit signed range, prefixed values within 32 bits.
std::optional<std::int32_t> WholeNumber(std::string_view w) {
    bool negative = false;
    // The sign comes before the base prefix: "-$10" is read as -16, while in "$-10" the '-' is met
    // as a digit and the word is refused.
    if (!w.empty() && (w[0] == '+' || w[0] == '-')) {
        negative = w[0] == '-';
        w.remove_prefix(1);
    }
    int base = 10;
    if (!w.empty() && (w[0] == '$' || w[0] == '%')) {
        base = w[0] == '$' ? 16 : 2;
        w.remove_prefix(1);
    }
    if (w.empty()) return std::nullopt;
    unsigned __int128 value = 0;
    for (char c : w) {
        const int d = Digit(c, base);
        if (d < 0) return std::nullopt;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        // Testing after each digit keeps the value within 32 bits before the next multiplication,
        // so a word of any length cannot overflow it.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    if (base == 10 && value > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
    const auto bits = static_cast<std::uint32_t>(value);
    // Negating as unsigned wraps instead of overflowing: "$FFFFFFFF" gives -1 and "-$FFFFFFFF"
    // gives 1.
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::AsText(data, size);

    fuzz::Check(taskmill::ParseWholeNumber(input) == WholeNumber(input), "whole numbers follow the rule",
                input);
    const auto small = taskmill::ReadWholeNumber(input);
    const auto whole = WholeNumber(input);
    // Both sides are compared as unsigned 16-bit values: 65537 must be stored as 1, and -1 must
    // match 65535.
    fuzz::Check(small.has_value() == whole.has_value() &&
                    (!small || static_cast<std::uint16_t>(*small) == (static_cast<std::uint32_t>(*whole) & 0xFFFF)),
                "a stored number is the low 16 bits", input);

    // Empty input counts as alphanumeric, so it is expected to be no separator.
    const char first = input.empty() ? '0' : input[0];
    const bool alnum = (first >= '0' && first <= '9') || (first >= 'A' && first <= 'Z') ||
                       (first >= 'a' && first <= 'z');
    bool separator = input.size() >= 5 && !alnum;
    for (char c : input) separator = separator && c == input[0];
    fuzz::Check(taskmill::IsSeparatorLine(input) == separator, "separator lines follow the rule", input);

    std::string text(input);
    taskmill::TrimLeadingSpaces(text);
    fuzz::Check(text.empty() || text[0] != ' ', "no leading space is left", input);
    fuzz::Check(input.substr(input.size() - text.size()) == text, "only leading spaces are removed", input);
    const std::string before = text;
    const std::string word = taskmill::TakeFirstWord(text);
    fuzz::Check(word.find_first_of(" \t") == std::string::npos, "a first word holds no separator", input);
    // The separator is taken from the old text, so a space or a tab will do: "ab cd" must split
    // into "ab" and "cd". A word as long as the text must leave nothing.
    fuzz::Check(before == word + (before.size() > word.size() ? before.substr(word.size(), 1) : "") + text,
                "the word, one separator and the rest make the text", input);
    return 0;
}
