// Windows side: the tests start programs without a console, so no console
// control event can be sent to them.
#include <stdexcept>

#include "tests/support/signal_run.h"

namespace ts {

StoppedRun RunAndSignal(const std::string&, const std::vector<std::string>&, const std::string&, std::size_t,
                        const std::vector<Signal>&) {
    throw std::runtime_error("RunAndSignal is for the POSIX build");
}

}  // namespace ts
