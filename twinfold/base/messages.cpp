#include "twinfold/base/messages.h"

#include <iostream>


#include "twinfold/base/gathered_output.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/run_totals.h"
#include "twinfold/base/text_helpers.h"

namespace {
int linesHeld = 0;
}  // namespace

HeldLines::HeldLines() { ++linesHeld; }

HeldLines::~HeldLines() {
    if (--linesHeld == 0) std::cout.flush();
}

void FlushHeldLines() { std::cout.flush(); }

// A run killed at any moment has said what it did: each line is out, on a
// console, in a file or a pipe and in the log, before the run goes on.
std::ostream& EndLine(std::ostream& out) {
    out.put('\n');
    if (linesHeld == 0 || &out != &std::cout) out.flush();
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
    if (linesHeld == 0) std::cout.flush();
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

void PrintListingInOrder(std::string text) {
    if (Retiring()) {
        WriteGathered(text);
        return;
    }
    DoHere([text = std::move(text)] { return Retirement([text] { WriteGathered(text); }); });
}

void RunWarning(std::string_view message) {
    NoteTrouble();
    CountTroubleLine(TroubleLine::Warning);
    std::string line;
    Join3(line, "WARNING: ", message, "\n");
    PrintInOrder(std::move(line));
}

void RunError(std::string_view message) {
    NoteTrouble();
    CountTroubleLine(TroubleLine::Error);
    std::string line;
    Join3(line, "ERROR: ", message, "\n");
    PrintInOrder(std::move(line));
}

void RunWarning2(std::string_view a, std::string_view b) {
    std::string m;
    Join2(m, a, b);
    RunWarning(m);
}
