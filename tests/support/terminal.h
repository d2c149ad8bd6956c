// A program under test on a terminal: a pseudo-terminal of 80 columns as its
// standard output, standard error or both (POSIX build only), and the screen
// that a terminal shows for the bytes it received.
#pragma once
#include <string>
#include <vector>

namespace ts {

enum class OnTerminal { Both, OutputOnly, ErrorOnly };

struct TerminalRun {
    int exitCode = -1;
    // Every byte the terminal received (its line discipline turns "\n" into "\r\n").
    std::string terminal;
    // The other stream, a pipe, when only one is on the terminal.
    std::string piped;
};

constexpr std::size_t TerminalColumns = 80;

// Standard input is the terminal too. Each of the answers is typed once the
// terminal's output ends in "? " (a question waits), after a pause of
// pauseMs, so that the program has been waiting at least that long.
TerminalRun RunOnTerminal(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                          OnTerminal which, const std::vector<std::string>& answers = {}, int pauseMs = 0);

// The rows of the screen after the bytes, trailing blanks dropped: "\r" goes
// to the row's start, "\n" to the next row, "\b" one column back, other
// control characters do nothing, every other character (a UTF-8 sequence is
// one) takes one column, and a character past the last column goes to the
// start of the next row.
std::vector<std::string> Screen(const std::string& bytes, std::size_t columns = TerminalColumns);

}  // namespace ts
