// Taskmill's counter: the input is "TaskList.Dat". The counter is the first
// word after any blanks and line ends, ended by a blank, a line end or a
// Ctrl-Z, read as a whole number; no word at all is 0; a UTF-8 byte-order
// mark is skipped and a UTF-16 one refused; a number outside 0 to 32766 is
// refused before it is cut to 16 bits.
#include <string>

#include "fuzz/fuzz_support.h"
#include "runtime/short_text.h"
#include "taskmill/counter.h"
#include "taskmill/text_rules.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// What the file should give, worked out on the whole text at once.
std::optional<std::int16_t> Expected(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    else if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") return std::nullopt;
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::size_t end = i;
    while (end < text.size() && !IsBlank(text[end]) && text[end] != '\x1a') ++end;
    if (end == i) return 0;
    if (end - i > rt::MaxText) return std::nullopt;
    const auto number = taskmill::ParseWholeNumber(text.substr(i, end - i));
    if (!number || *number < 0 || *number > taskmill::MaxCounter) return std::nullopt;
    return static_cast<std::int16_t>(*number);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::string_view input = fuzz::AsText(data, size);
    fuzz::WriteBytes(taskmill::CounterFileName, input);
    fuzz::Check(taskmill::ReadCounter() == Expected(input), "the counter is the file's first word", input);
    return 0;
}
