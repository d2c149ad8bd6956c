// Lines that report no change to the disk (a listing) may go out together:
// to a file or a pipe, where each write costs, standard output holds them
// until the next line that is flushed (every other line, EndLine) or until
// a tenth of a second has passed since the first of them, whichever comes
// first; a thread of its own sees to the time. To a console, or where the
// system gives no thread, each goes out at once.
#pragma once
#include <string>

// Once, after the log has started (run_log.h) and before any line: from
// then on standard output passes through the gathering. Without it (or
// with standard output taken elsewhere since) WriteGathered writes and
// flushes at once.
void StartGathering();
// Writes text (whole lines) to standard output under that rule. The run's
// own thread only, in the place where the text belongs.
void WriteGathered(const std::string& text);
