#include "twinfold/base/messages.h"

#include <iostream>


#include "twinfold/base/gathered_output.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/run_totals.h"
#include "twinfold/base/run_thread.h"
#include "twinfold/base/text_helpers.h"

// A run killed at any moment has said what it did: each line is out, on a
// console, in a file or a pipe and in the log, before the run goes on.
std::ostream& EndLine(std::ostream& out) {
    out.put('\n');
    out.flush();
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
    std::cout << text;
    std::cout.flush();
}
}  // namespace

// A retirement prints in its own place.
void PrintInOrder(std::string text) {
    RunThreadOnly("PrintInOrder");
    if (Retiring()) {
        Print(text);
        return;
    }
    DoHere([text = std::move(text)] { return Retirement([text] { Print(text); }); });
}

void PrintListingInOrder(std::string text) {
    if (Retiring()) {
        WriteGathered(text);
        return;
    }
    DoHere([text = std::move(text)] { return Retirement([text] { WriteGathered(text); }); });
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
