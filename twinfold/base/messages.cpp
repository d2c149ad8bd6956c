#include "twinfold/base/messages.h"

#include <iostream>

#include "platform/process.h"

#include "twinfold/base/halt.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/run_totals.h"
#include "twinfold/base/text_helpers.h"

// A console shows each line as it ends; a file or pipe takes the output in
// blocks, and the stream is flushed before a question, at a halt and at the end.
std::ostream& EndLine(std::ostream& out) {
    static const bool lineByLine = plat::StdoutIsConsole();
    out.put('\n');
    if (lineByLine) out.flush();
    return out;
}

void RunAbort2(std::string_view a, std::string_view b) {
    std::string m;
    Join2(m, a, b);
    RunAbort(m);
}

void RunAbort3(std::string_view a, std::string_view b, std::string_view c) {
    std::string m;
    Join3(m, a, b, c);
    RunAbort(m);
}

namespace {
bool troublePrinted = false;
}  // namespace

void NoteTrouble() { troublePrinted = true; }

int NormalExitCode() { return troublePrinted ? 2 : 0; }

void RunWarning(std::string_view message) {
    SettleJobs();
    NoteTrouble();
    CountTroubleLine(TroubleLine::Warning);
    std::cout << "WARNING: " << message << EndLine;
}

void RunError(std::string_view message) {
    SettleJobs();
    NoteTrouble();
    CountTroubleLine(TroubleLine::Error);
    std::cout << "ERROR: " << message << EndLine;
}

void RunWarning2(std::string_view a, std::string_view b) {
    std::string m;
    Join2(m, a, b);
    RunWarning(m);
}
