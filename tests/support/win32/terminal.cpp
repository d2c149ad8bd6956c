// Windows side: the tests start programs without a console.
#include <stdexcept>

#include "tests/support/terminal.h"

namespace ts {

std::optional<int> SystemCharacterColumns(char32_t) { return std::nullopt; }

TerminalRun RunOnTerminal(const std::string&, const std::vector<std::string>&, const std::string&, OnTerminal,
                          const std::vector<std::string>&, int, const TerminalResize*) {
    throw std::runtime_error("RunOnTerminal is for the POSIX build");
}

}  // namespace ts
