// The progress display of a long run, only when standard error is a console:
// one line there, redrawn at most four times a second, with the directory
// pairs and files done, the bytes copied and the rate, and the oldest file
// being copied with its bytes so far. When standard output is a console too,
// every output line first erases the progress line and it is drawn again
// after it (not after text that ends mid-line, such as a "/c" question), so
// no fragment of it stays inside a line; nothing of it ever reaches a file or
// a pipe. At the end of the run, or at a halt, it gives way to the summary of
// run_totals.h: on standard output under "/s", and as the last line on a
// console's standard error (not repeated there when "/s" showed it on the
// same console). Any thread may note progress.
#pragma once
#include <cstdint>
#include <string>

#include "twinfold/base/run_totals.h"

// Once the command line is read: the display starts, and from now on the run
// ends with its summary. Before it a halt prints none.
void StartProgress();
void NotePairDone();
// Counts the file (run_totals.h) and redraws when due.
void NoteFileDone(FileDone what, std::uint64_t bytesCopied = 0);

// While one lives, its thread's copy shows on the progress line under the
// name given.
class FileInFlight {
public:
    explicit FileInFlight(const std::string& name);
    ~FileInFlight();
    FileInFlight(const FileInFlight&) = delete;
    FileInFlight& operator=(const FileInFlight&) = delete;

private:
    bool shown_ = false;
};

// A line of its own on a console's standard error, above the progress line,
// once what standard output holds is out.
void ShowOnConsole(const std::string& line);

// Erases the progress line, without the summary: a halt before it prints.
void EndProgress();
// The summary, once the run started (StartProgress); at most once.
void EndOfRun();
