/*
 * Opens input files and sorts the outcome into usable, absent or UTF-16, so callers need not
 * handle other failures.
 */
#include "taskmill/input.h"

#include "platform/error.h"
#include "taskmill/report.h"

namespace taskmill {

bool IsNotFound(unsigned osError) {
    return osError == plat::err::FileNotFound || osError == plat::err::PathNotFound;
}

Opened OpenInput(rt::TextReader& file, const std::string& name) {
    if (!file.Open(name)) {
        // Checked straight after Open, before another call can change the error.
        if (IsNotFound(plat::LastError())) return Opened::NotFound;
        FailRun();
    }
    if (!file.IsUtf16()) return Opened::Yes;
    PrintLine("ERROR: " + name + " is UTF-16 text; save it as ANSI or UTF-8.");
    return Opened::Utf16;
}

}  // namespace taskmill
