#include "twinfold/base/messages.h"

#include <iostream>

#include "platform/error_text.h"
#include "platform/process.h"
#include "platform/program_text.h"

#include "twinfold/base/halt.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/progress.h"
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

void PrintInOrder(std::string text, unsigned error) {
    if (error == 0) return PrintInOrder(std::move(text));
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

void RunWarningBecause(std::string_view message, unsigned error) {
    NoteTrouble();
    CountTroubleLine(TroubleLine::Warning);
    std::string line;
    Join3(line, "WARNING: ", message, "\n");
    PrintInOrder(std::move(line), error);
}

void RunErrorBecause(std::string_view message, unsigned error) {
    NoteTrouble();
    CountTroubleLine(TroubleLine::Error);
    std::string line;
    Join3(line, "ERROR: ", message, "\n");
    PrintInOrder(std::move(line), error);
}

void RunWarning(std::string_view message) { RunWarningBecause(message, 0); }

void RunError(std::string_view message) { RunErrorBecause(message, 0); }

void RunWarning2(std::string_view a, std::string_view b) {
    std::string m;
    Join2(m, a, b);
    RunWarning(m);
}
