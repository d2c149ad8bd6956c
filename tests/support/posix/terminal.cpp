// POSIX side of the terminal runner: posix_openpt, fork and poll; and the C
// library's table of character widths.
#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <wchar.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/support/run.h"
#include "tests/support/terminal.h"
#include "tests/support/posix/two_outputs.h"

namespace ts {

namespace {

int OpenTerminal(std::string& slaveName) {
    // O_NOCTTY keeps the terminal from becoming the runner's own controlling terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) throw std::runtime_error("posix_openpt");
    slaveName = ptsname(master);
    return master;
}

[[noreturn]] void StartChild(const std::string& slaveName, int pipeWrite, OnTerminal which, const std::string& cwd,
                             const std::string& program, const std::vector<std::string>& args, bool echo) {
    setsid();
    const int slave = open(slaveName.c_str(), O_RDWR);
    if (slave < 0) _exit(127);
    ioctl(slave, TIOCSCTTY, 0);
    struct winsize size {};
    size.ws_row = 24;
    size.ws_col = static_cast<unsigned short>(TerminalColumns);
    ioctl(slave, TIOCSWINSZ, &size);
    // Without echo the terminal carries what the program writes and not the typed answers as well.
    if (!echo) {
        struct termios modes {};
        tcgetattr(slave, &modes);
        modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(slave, TCSANOW, &modes);
    }
    dup2(slave, 0);
    // Standard input is the terminal in each mode. ErrorOnly sends standard output to the pipe,
    // OutputOnly sends standard error there, and otherwise both stay on the terminal.
    dup2(which == OnTerminal::ErrorOnly ? pipeWrite : slave, 1);
    dup2(which == OnTerminal::OutputOnly ? pipeWrite : slave, 2);
    close(slave);
    close(pipeWrite);
    ExecIn(cwd, program, args);
}

// Takes in what the terminal holds already, without waiting for more.
void Drain(int master, std::string& into) {
    char buf[4096];
    for (;;) {
        struct pollfd fd = {master, POLLIN, 0};
        // Each round allows 50 ms for bytes still on their way; the first quiet spell of that
        // length ends the draining.
        if (poll(&fd, 1, 50) <= 0 || !(fd.revents & POLLIN)) return;
        const ssize_t got = read(master, buf, sizeof buf);
        if (got <= 0) return;
        into.append(buf, static_cast<std::size_t>(got));
    }
}

bool EndsInQuestion(const std::string& text) { return text.size() >= 2 && text.compare(text.size() - 2, 2, "? ") == 0; }

}  // namespace

std::optional<int> SystemCharacterColumns(char32_t c) {
    // Made once and kept for later calls. A system without this locale gives no answer, which
    // differs from the -1 that wcwidth returns for an unprintable character.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (utf8 == nullptr) return std::nullopt;
    // uselocale affects the calling thread alone, and the former locale is put back straight after
    // the lookup.
    const locale_t was = uselocale(utf8);
    const int columns = wcwidth(static_cast<wchar_t>(c));
    uselocale(was);
    return columns;
}

TerminalRun RunOnTerminal(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                          OnTerminal which, const std::vector<std::string>& answers, int pauseMs,
                          const TerminalResize* resize) {
    std::string slaveName;
    const int master = OpenTerminal(slaveName);
    int piped[2];
    if (pipe(piped) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        close(master);
        close(piped[0]);
        // Echo is on only for runs without a resize.
        StartChild(slaveName, piped[1], which, cwd, program, args, resize == nullptr);
    }
    close(piped[1]);
    // A write to a closed end then fails with an error instead of ending the runner. It is set
    // after the fork, so this child does not inherit it from here.
    signal(SIGPIPE, SIG_IGN);
    TerminalRun r;
    std::size_t typed = 0;
    // The terminal is entry 0 and the pipe entry 1, the reverse of RunAndSignal; ReadEither fills
    // its two strings in the same order.
    int open[2] = {master, piped[0]};
    while (ReadEither(open, r.terminal, r.piped)) {
        // Questions are looked for where standard output goes, which is the pipe under ErrorOnly.
        // Answers are still typed on the terminal.
        const std::string& shown = which == OnTerminal::ErrorOnly ? r.piped : r.terminal;
        if (typed < answers.size() && open[0] >= 0 && EndsInQuestion(shown)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            // beforeAnswer counts from 0. Text already written is drained first, so that
            // resizedAt, an offset into r.terminal, parts what came before the new size from what
            // came after.
            if (resize && resize->beforeAnswer == typed) {
                Drain(open[0], r.terminal);
                struct winsize size {};
                size.ws_row = 24;
                size.ws_col = static_cast<unsigned short>(resize->columns);
                ioctl(open[0], TIOCSWINSZ, &size);
                r.resizedAt = r.terminal.size();
            }
            // The answer is sent exactly as given, so any line end has to be part of it.
            const std::string& answer = answers[typed++];
            if (write(open[0], answer.data(), answer.size()) != static_cast<ssize_t>(answer.size()))
                throw std::runtime_error("write to terminal");
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal is reported the way a shell does: SIGTERM, number 15, gives 143.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

}  // namespace ts
