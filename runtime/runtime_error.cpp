/*
 * Ends the process with a printed report of an operating system error. Both RuntimeError overloads
 * pass their own return address to Report, which maps the error number once and uses the result in
 * the line and as the exit code.
 */
#include "runtime/runtime_error.h"

#include <cstdio>
#include <cstdlib>

#include "platform/error.h"
#include "runtime/console.h"

namespace rt {

namespace {

// A macro, since a helper function would yield an address inside its own caller.
#define RETURN_ADDRESS() \
    static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)))

[[noreturn]] void Report(unsigned osError, std::uint32_t address) {
    const unsigned n = MapRunError(osError);
    PrintLine(RuntimeErrorLine(n, address));
    std::fflush(stdout);
    std::exit(static_cast<int>(n));
}

}  // namespace

unsigned MapRunError(unsigned osError) {
    if (osError >= 19 && osError <= 31) return osError + 131;
    if (osError == plat::err::SharingViolation) return plat::err::AccessDenied;
    return osError;
}

std::string RuntimeErrorLine(unsigned mappedError, std::uint32_t address) {
    // Ten digits of number and eight of address make 38 characters, so nothing is cut.
    char text[64];
    std::snprintf(text, sizeof text, "Runtime error %u at 0x%08lX", mappedError,
                  static_cast<unsigned long>(address));
    return text;
}

std::uint32_t CallerAddress() {
    return RETURN_ADDRESS();
}

// The reports show the address of the call that gave up.
[[gnu::noinline]] void RuntimeError() {
    Report(plat::LastError(), RETURN_ADDRESS());
}

[[gnu::noinline]] void RuntimeError(unsigned osError) {
    Report(osError, RETURN_ADDRESS());
}

}  // namespace rt
