// "/log:": standard output of the run, copied byte for byte to the end of a
// file, between a first line that names the program, its arguments and the
// start time ("Started 2026-03-01 09:30:00: Twinfold one\ two Update2 /r
// /log:run.log") and a last line with the end time and the exit code ("Ended
// 2026-03-01 09:30:02 with exit code 0"), also after a halt.
#pragma once
#include <string>
#include <vector>

#include "platform/dir_search.h"

// Opens the file for appending (made when missing) before anything else is
// done and writes the first line. A file that cannot be opened, that is no
// regular file (a pipe, a device, a directory: the open never waits) or that
// is the control file ("@name" as the first argument) halts the run.
void StartRunLog(const std::string& name, const std::vector<std::string>& args);
// Whether an entry of dir (a directory path ending in a separator) is the
// run's own log, by identity: the one the search gave where it tells one,
// else asked for by path for an entry of the log's name. The log is never
// listed. Any thread, once the log is open.
bool IsRunLog(const std::string& dir, const plat::DirEntry& entry);
// The exit code of a run that went to its end: a log that could not be
// written in full is said in a warning, and the run exits 2.
int EndOfRunCode(int code);
// Writes the last line once output is flushed; nothing when no log was started.
void EndRunLog(int exitCode);
