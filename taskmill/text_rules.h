// The small text rules of task lists: leading spaces, first words, separator
// lines and whole numbers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace taskmill {

// Removes the spaces (code 32 only; tabs stay) at the start of text.
void TrimLeadingSpaces(std::string& text);

// Splits off everything before the first space or tab, and that one
// separator; further separators stay in text.
std::string TakeFirstWord(std::string& text);

// At least five characters, all the same, and that one not an ASCII letter or digit.
bool IsSeparatorLine(std::string_view text);

// An optional sign, an optional base prefix ("$" hexadecimal, "%" base 2),
// then at least one digit of that base and nothing else. Decimal values must
// fit 32 bits signed, prefixed ones 32 bits unsigned (read back as signed).
std::optional<std::int32_t> ParseWholeNumber(std::string_view word);

// A whole number as the task list and the counter keep it: its low 16 bits, signed.
std::optional<std::int16_t> ReadWholeNumber(std::string_view word);

}  // namespace taskmill
