// The line end of every output line of Twinfold, its warning and error lines,
// and the exit code they lead to. Everything goes to standard output; the
// reasons of failures go to the log and a console's standard error alone.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

// Writes a line feed and flushes, so each line is out as it ends (console,
// file, pipe and the "/log:" copy alike), before the run goes on.
std::ostream& EndLine(std::ostream& out);

// While one lives (the retirement of a batch of small pieces of work, all of
// them done before any of their lines), the lines go out together when it
// ends: FlushHeldLines first, before a retirement acts on the disk itself.
class HeldLines {
public:
    HeldLines();
    ~HeldLines();
    HeldLines(const HeldLines&) = delete;
    HeldLines& operator=(const HeldLines&) = delete;
};
void FlushHeldLines();

// Prints text (whole lines, each ended by a line feed) in its place among the
// lines of the work handed out before (ordered_jobs.h): at once when none
// waits, else when that work is taken in; flushed as EndLine does. The run's
// own thread only.
void PrintInOrder(std::string text);
// The same for lines that report no change to the disk (a listing): they
// may go out together (gathered_output.h).
void PrintListingInOrder(std::string text);

// The same, followed by the reason of the line for the error number given
// (TellReason); no reason for 0.
void PrintInOrder(std::string text, unsigned error);

// The reason of the line just printed, for a system error number
// (platform/error.h), in words and with its number: on standard error when it
// is a console, and in the "/log:" file on a line of its own after the line
// ("  Reason: access denied (error 5)"). Standard output gets nothing of it.
// The run's own thread only.
void TellReason(unsigned error);

// Prints "WARNING: " and the message; the run goes on.
void RunWarning(std::string_view message);
void RunWarning2(std::string_view a, std::string_view b);
// Prints "ERROR: " and the message; the run goes on.
void RunError(std::string_view message);
// The same for a failure with a system error behind it, told as its reason.
void RunWarningBecause(std::string_view message, unsigned error);
void RunErrorBecause(std::string_view message, unsigned error);

// A run that goes to its end exits 2 instead of 0 once it printed any
// "ERROR: " or "WARNING: " line: RunWarning and RunError note it here.
void NoteTrouble();
int NormalExitCode();
