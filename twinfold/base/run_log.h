// "/log:": standard output of the run, copied byte for byte to the end of a
// file, between a first line that names the program, its arguments and the
// start time ("Started 2026-03-01 09:30:00: Twinfold one\ two Update2 /r
// /log:run.log") and a last line with the end time and the exit code ("Ended
// 2026-03-01 09:30:02 with exit code 0"), also after a halt.
#pragma once
#include <string>
#include <vector>

// Opens the file for appending (made when missing) before anything else is
// done and writes the first line; a file that cannot be opened halts the run.
void StartRunLog(const std::string& name, const std::vector<std::string>& args);
// The exit code of a run that went to its end: a log that could not be
// written in full is said in a warning, and the run exits 2.
int EndOfRunCode(int code);
// Writes the last line once output is flushed; nothing when no log was started.
void EndRunLog(int exitCode);
