// Windows side: the tests start programs without a console.
#include <stdexcept>

#include "tests/support/terminal.h"

namespace ts {

TerminalRun RunOnTerminal(const std::string&, const std::vector<std::string>&, const std::string&, OnTerminal,
                          const std::vector<std::string>&, int) {
    throw std::runtime_error("RunOnTerminal is for the POSIX build");
}

}  // namespace ts
