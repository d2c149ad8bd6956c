// Running a program under arranged faults: a file-size limit that makes writes
// fail part-way (a file system that fills up), a kill at a chosen moment, and
// a conversation through pipes so the test can change files while the program
// waits for an answer. POSIX only; the named conditions say where they work.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/run.h"

namespace ft {

// The lines as the program under test ends them, and the first line of a halt.
inline std::string Lines(const std::vector<std::string>& lines) { return ts::Lines(lines, ts::NativeNewline()); }
inline const std::string HaltHeader = "Program halted by RunAbort, with following error message:";

// A write that would take a file past the limit fails ("disk full").
bool CanLimitFileSize();
// A running program can be killed at once, without any chance to clean up.
bool CanKillAtAnyMoment();
// A program's standard input can be written while it runs.
bool CanAnswerLater();
// File names may hold every byte but "/" and NUL.
bool NamesTakeAnyByte();

struct Outcome {
    int exitCode = -1;
    std::string output;
    long peakKiB = 0;  // the largest resident size the program reached
};

// Runs the program to its end; fileSizeLimit 0 means no limit.
Outcome RunLimited(const std::string& program, const std::vector<std::string>& args,
                   const std::string& cwd, unsigned long long fileSizeLimit = 0,
                   const std::string& stdinText = {});

// A program started with its standard input and output connected to the test.
class Conversation {
public:
    Conversation(const std::string& program, const std::vector<std::string>& args,
                 const std::string& cwd);
    ~Conversation();
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    // Reads until the output so far ends with text; false when the program
    // ended before that.
    bool WaitFor(const std::string& text);
    void Send(const std::string& text);
    // Closes standard input, reads the rest of the output and waits for the end.
    Outcome Finish();

private:
    int pid_ = -1, in_ = -1, out_ = -1;
    std::string output_;
};

// Runs the program with its output thrown away and kills it after the delay.
// True when it was still running at that moment.
bool RunAndKill(const std::string& program, const std::vector<std::string>& args,
                const std::string& cwd, std::chrono::microseconds delay);

// How long one run to the end takes, to spread the kill moments over a run.
std::chrono::microseconds TimeOfRun(const std::string& program, const std::vector<std::string>& args,
                                    const std::string& cwd);

// A directory on another file system than path (so a move there must copy),
// or nothing.
std::optional<std::string> OtherFileSystemThan(const std::string& path);

// Puts a pipe (FIFO) or a link to a device in place of the file at path;
// false when the system offers no way to do that.
enum class SpecialFile { Pipe, LinkToZero, LinkToRandom };
bool ReplaceWithSpecialFile(const std::string& path, SpecialFile kind);

// Makes path an ordinary file of size 0 that the tests' programs list but
// cannot open; false when the system offers no way to do that.
bool MakeUnreadableFile(const std::string& path);

}  // namespace ft
