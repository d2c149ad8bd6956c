/*
 * Opens an input file and sorts the outcome, so that callers can treat a missing file as normal
 * while other failures end the run.
 */
#include "taskmill/input.h"

#include "platform/error.h"
#include "taskmill/report.h"

namespace taskmill {

bool IsNotFound(unsigned osError) {
    return osError == plat::err::FileNotFound || osError == plat::err::PathNotFound;
}

Opened OpenInput(rt::TextReader& file, const std::string& name) {
    if (const plat::Result opened = file.Open(name); !opened) {
        if (IsNotFound(opened.Error())) return Opened::NotFound;
        // Does not return, so the code below always has an open file.
        FailRun(opened.Error());
    }
    if (!file.IsUtf16()) return Opened::Yes;
    PrintLine("ERROR: " + name + " is UTF-16 text; save it as ANSI or UTF-8.");
    return Opened::Utf16;
}

}  // namespace taskmill
