// A program under test on a terminal: a pseudo-terminal of 80 columns as its
// standard output, standard error or both (POSIX build only), and the screen
// that a terminal shows for the bytes it received.
#pragma once
#include <optional>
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
    // How much of terminal was shown before the terminal was resized.
    std::size_t resizedAt = std::string::npos;
};

// A terminal that does not echo what is typed and becomes narrower while the
// program runs: just before the answer of this index is typed, once all that
// the program wrote before it is shown, it is made columns wide.
struct TerminalResize {
    std::size_t beforeAnswer;
    std::size_t columns;
};

constexpr std::size_t TerminalColumns = 80;

// Standard input is the terminal too. Each of the answers is typed once the
// terminal's output ends in "? " (a question waits), after a pause of
// pauseMs, so that the program has been waiting at least that long.
TerminalRun RunOnTerminal(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                          OnTerminal which, const std::vector<std::string>& answers = {}, int pauseMs = 0,
                          const TerminalResize* resize = nullptr);

// The columns the system's own table gives the character (-1: not
// printable), or nothing where it has no such table (Windows).
std::optional<int> SystemCharacterColumns(char32_t c);

// The rows of the screen after the bytes, trailing blanks dropped: "\r" goes
// to the row's start, "\n" to the next row, "\b" one column back, "ESC [ J"
// erases to the end of the screen and "ESC [ K" to the end of the row (other
// escape sequences and control characters do nothing), every other character
// takes the columns that the system's table gives it (one where there is
// none; a combining mark joins the character before it), and a character
// past the last column goes to the start of the next row. When the bytes
// before resizedAt are shown, the terminal becomes resizedTo columns wide, as
// one that does not rewrap: each row loses what is past the new width.
std::vector<std::string> Screen(const std::string& bytes, std::size_t columns = TerminalColumns,
                                std::size_t resizedAt = std::string::npos, std::size_t resizedTo = 0);

}  // namespace ts
