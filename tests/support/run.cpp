/*
 * Finds built programs through environment variables and joins text lines; ProgramPath throws on
 * an unset or empty variable, so no run starts with an empty path.
 */
#include "tests/support/run.h"

#include <cstdlib>
#include <stdexcept>

#include "tests/support/fixture.h"

namespace ts {

std::string ProgramPath(const char* envName) {
    const char* v = std::getenv(envName);
    if (!v || !*v) throw std::runtime_error(std::string("environment variable not set: ") + envName);
    return HostPath(v);
}

std::string Lines(const std::vector<std::string>& lines, const char* eol) {
    std::string s;
    for (const auto& l : lines) s += l + eol;
    return s;
}

}  // namespace ts
