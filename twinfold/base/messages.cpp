#include "twinfold/base/messages.h"

#include <iostream>

#include "platform/error_text.h"
#include "platform/process.h"
#include "platform/program_text.h"

#include "twinfold/base/gathered_output.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/progress.h"
#include "twinfold/base/run_totals.h"
#include "twinfold/base/run_thread.h"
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
unsigned haltReason = 0;
}  // namespace

void RunAbortBecause(std::string_view message, unsigned error) {
    haltReason = error;
    RunAbort(message);
}

unsigned HaltReason() { return haltReason; }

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
    RunThreadOnly("PrintInOrder");
    if (Retiring()) {
        Print(text);
        return;
    }
    DoHere([text = std::move(text)] { return Retirement([text] { Print(text); }); });
}

void PrintInOrder(std::string text, unsigned error) {
    if (error == 0) return PrintInOrder(std::move(text));
    RunThreadOnly("PrintInOrder");
    if (Retiring()) {
        Print(text);
        TellReason(error);
        return;
    }
    DoHere([text = std::move(text), error] {
        return Retirement([text, error] {
            Print(text);
            TellReason(error);
        });
    });
}

void TellReason(unsigned error) {
    if (error == 0) return;
    const std::string line = "  Reason: " + plat::ErrorReason(error);
    // After the line it belongs to: the copy takes what std::cout holds first.
    plat::WriteToOutputCopy(line + "\n");
    if (plat::StderrIsConsole()) ShowOnConsole(line);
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
void PrintTrouble(TroubleLine kind, std::string_view prefix, std::string_view message, unsigned error) {
    std::string line;
    Join3(line, prefix, message, "\n");
    auto print = [kind, line = std::move(line), error] {
        NoteTrouble();
        CountTroubleLine(kind);
        Print(line);
        TellReason(error);
    };
    if (Retiring()) return print();
    DoHere([print] { return Retirement(print); });
}
}  // namespace

void RunWarningBecause(std::string_view message, unsigned error) {
    PrintTrouble(TroubleLine::Warning, "WARNING: ", message, error);
}

void RunErrorBecause(std::string_view message, unsigned error) {
    PrintTrouble(TroubleLine::Error, "ERROR: ", message, error);
}

void RunWarning(std::string_view message) { RunWarningBecause(message, 0); }

void RunError(std::string_view message) { RunErrorBecause(message, 0); }

void RunWarning2(std::string_view a, std::string_view b) {
    std::string m;
    Join2(m, a, b);
    RunWarning(m);
}
