/*
 * Turns the system error of a failed write into report lines for the caller to print: the number
 * is mapped to an I/O code, the code to a text, and the text is set between address and path.
 */
#include "hopto/io_report.h"

#include <cstdio>

#include "runtime/runtime_error.h"

namespace hopto {

namespace {
// A write that stores fewer bytes than asked, with no system error behind it.
constexpr unsigned ShortWrite = 101;
}  // namespace

// Zero means no system error was left, so the write counts as short.
unsigned IoErrorCode(unsigned osError) {
    return osError == 0 ? ShortWrite : rt::MapRunError(osError);
}

std::string IoErrorText(unsigned ioCode) {
    switch (ioCode) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "Access denied";
    case 6: return "Invalid file handle";
    case ShortWrite: return "Disk Full";
    default: break;
    }
    char text[48];
    // Pads to three digits: 80 gives 080.
    std::snprintf(text, sizeof text, "Unknown Run-Time error : %3.3u", ioCode);
    return text;
}

std::vector<std::string> WriteFailureReport(unsigned ioCode, std::uint32_t address,
                                            const std::string& batchPath) {
    char first[64];
    std::snprintf(first, sizeof first, "An unhandled exception occurred at 0x%08lX :",
                  static_cast<unsigned long>(address));
    return {first, IoErrorText(ioCode), "  " + batchPath, ""};
}

}  // namespace hopto
