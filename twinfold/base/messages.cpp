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

namespace {
void Print(const std::string& text) {
    static const bool lineByLine = plat::StdoutIsConsole();
    std::cout << text;
    if (lineByLine) std::cout.flush();
}
}  // namespace

// A retirement prints in its own place.
void PrintInOrder(std::string text) {
    if (Retiring()) {
        Print(text);
        return;
    }
    DoHere([text = std::move(text)] { return Retirement([text] { Print(text); }); });
}

namespace {
// Counted as it is printed: a halt drops the lines still waiting for their place.
void PrintTrouble(TroubleLine kind, std::string_view prefix, std::string_view message) {
    std::string line;
    Join3(line, prefix, message, "\n");
    auto print = [kind, line = std::move(line)] {
        NoteTrouble();
        CountTroubleLine(kind);
        Print(line);
    };
    if (Retiring()) return print();
    DoHere([print] { return Retirement(print); });
}
}  // namespace

void RunWarning(std::string_view message) { PrintTrouble(TroubleLine::Warning, "WARNING: ", message); }

void RunError(std::string_view message) { PrintTrouble(TroubleLine::Error, "ERROR: ", message); }

void RunWarning2(std::string_view a, std::string_view b) {
    std::string m;
    Join2(m, a, b);
    RunWarning(m);
}
