// POSIX side of the signal runner: a pipe, a pseudo-terminal, fork, kill.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "tests/support/run.h"
#include "tests/support/signal_run.h"
#include "tests/support/terminal.h"
#include "tests/support/posix/two_outputs.h"

namespace ts {

namespace {

// None maps to 0, with which kill only checks the process and delivers nothing.
int Number(Signal s) {
    switch (s) {
    case Signal::Interrupt: return SIGINT;
    case Signal::Terminate: return SIGTERM;
    case Signal::HangUp: return SIGHUP;
    case Signal::Kill: return SIGKILL;
    case Signal::None: break;
    }
    return 0;
}

Signal FromNumber(int n) {
    for (Signal s : {Signal::Interrupt, Signal::Terminate, Signal::HangUp, Signal::Kill})
        if (Number(s) == n) return s;
    throw std::runtime_error("ended by an unexpected signal " + std::to_string(n));
}

[[noreturn]] void StartChild(const std::string& slaveName, int outWrite, const std::string& cwd,
                             const std::string& program, const std::vector<std::string>& args) {
    // TIOCSCTTY below works only for a session leader that has no controlling terminal yet, which
    // setsid makes of the child.
    setsid();
    // The dispositions of the test runner are not the program's.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
    const int slave = open(slaveName.c_str(), O_RDWR);
    if (slave < 0) _exit(127);
    ioctl(slave, TIOCSCTTY, 0);
    // The size is set before the program starts, so it finds the right width at its first query.
    struct winsize size {};
    size.ws_row = 24;
    size.ws_col = static_cast<unsigned short>(TerminalColumns);
    ioctl(slave, TIOCSWINSZ, &size);
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, 0);
    dup2(outWrite, 1);
    dup2(slave, 2);
    close(slave);
    close(outWrite);
    ExecIn(cwd, program, args);
}

}  // namespace

StoppedRun RunAndSignal(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                        std::size_t afterLines, const std::vector<Signal>& signals) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) throw std::runtime_error("posix_openpt");
    const std::string slaveName = ptsname(master);
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        // The child drops the runner's ends; a read end kept here would hide from the program that
        // its reader has gone.
        close(master);
        close(out[0]);
        StartChild(slaveName, out[1], cwd, program, args);
    }
    // While the runner held this write end the pipe would never report its end, and the reading
    // loop below would not finish.
    close(out[1]);
    StoppedRun r;
    bool signalled = false;
    int open[2] = {out[0], master};
    while (ReadEither(open, r.output, r.terminal)) {
        // Only line ends on standard output count, not those on the terminal. The test comes after
        // a read, so even afterLines of 0 waits for the first output or a closing. With too few
        // lines no signal is sent.
        if (!signalled && static_cast<std::size_t>(std::count(r.output.begin(), r.output.end(), '\n')) >= afterLines) {
            signalled = true;
            // Still running: not yet waited for, so the number is still its own.
            siginfo_t info {};
            // WNOWAIT leaves an ended child unreaped, so waitpid below still gets its status. With
            // WNOHANG, si_pid stays 0 while the child runs, which makes sent true.
            r.sent = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
            for (Signal s : signals) kill(pid, Number(s));
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Just one of exitCode and endedBy is filled in; the other keeps its default.
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.endedBy = FromNumber(WTERMSIG(status));
    return r;
}

}  // namespace ts
