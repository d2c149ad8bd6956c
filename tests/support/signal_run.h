// A program under test stopped part-way by a signal: its standard output
// goes to a pipe and (POSIX) its standard error to a pseudo-terminal (as on a
// console, where the progress line and the summary show), and once its
// standard output holds afterLines lines, the signals are sent to it one
// after another. The Windows build takes only Signal::Kill (TerminateProcess;
// standard error is discarded there).
#pragma once
#include <string>
#include <vector>

namespace ts {

enum class Signal { None, Interrupt, Terminate, HangUp, Kill };

struct StoppedRun {
    // The exit code of a run that ended by itself, else -1.
    int exitCode = -1;
    // The signal that ended the run, None when it ended by itself.
    Signal endedBy = Signal::None;
    // Whether the run was still going when the signals were sent.
    bool sent = false;
    std::string output;
    // Every byte the terminal of standard error received.
    std::string terminal;
};

StoppedRun RunAndSignal(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                        std::size_t afterLines, const std::vector<Signal>& signals);

inline const char* SignalName(Signal s) {
    switch (s) {
    case Signal::Interrupt: return "SIGINT";
    case Signal::Terminate: return "SIGTERM";
    case Signal::HangUp: return "SIGHUP";
    case Signal::Kill: return "SIGKILL";
    case Signal::None: break;
    }
    return "none";
}

}  // namespace ts
