// Windows side of the runners: a command line that the C runtime's argument
// splitting takes apart into the arguments given, and texts for the wide calls.
#pragma once
#include <string>

namespace ts {

std::string Quote(const std::string& arg);
// UTF-8 where the text is valid UTF-8, else bytes of the ANSI code page.
std::wstring WideOf(const std::string& text);

}  // namespace ts
