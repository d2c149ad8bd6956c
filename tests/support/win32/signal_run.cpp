// Windows side: the tests start programs without a console, so no console
// control event reaches them; a run can only be ended outright
// (TerminateProcess, as Signal::Kill).
#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "tests/support/run.h"
#include "tests/support/signal_run.h"
#include "tests/support/win32/command_line.h"

namespace ts {

StoppedRun RunAndSignal(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                        std::size_t afterLines, const std::vector<Signal>& signals) {
    // Refused before anything is started, so no process is left behind.
    for (Signal s : signals)
        if (s != Signal::Kill) throw std::runtime_error("only Signal::Kill on the Windows build");
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE outRead, outWrite;
    CreatePipe(&outRead, &outWrite, &sa, 0);
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    // One inheritable handle serves as standard input, which ends at once, and as standard error,
    // which is dropped.
    HANDLE nothing = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                                 OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nothing;
    si.hStdOutput = outWrite;
    si.hStdError = nothing;
    std::string commandLine = Quote(program);
    for (const auto& a : WithPassSwitches(program, args)) commandLine += " " + Quote(a);
    std::wstring cl = WideOf(commandLine);
    const std::wstring wcwd = WideOf(cwd);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cl.data(), nullptr, nullptr, TRUE, 0, nullptr, wcwd.c_str(), &si, &pi))
        throw std::runtime_error("cannot start " + commandLine);
    CloseHandle(outWrite);
    CloseHandle(nothing);
    StoppedRun r;
    bool ended = false;
    char buf[65536];
    DWORD got;
    // Reading goes on after the kill until the pipe closes, so output also holds what was written
    // but not yet read by then.
    while (::ReadFile(outRead, buf, sizeof buf, &got, nullptr) && got > 0) {
        r.output.append(buf, got);
        const auto lines = static_cast<std::size_t>(std::count(r.output.begin(), r.output.end(), '\n'));
        // The count is checked only after a read: even with afterLines 0 the run goes on until its
        // first output, and a run that ends with fewer lines is never stopped.
        if (ended || lines < afterLines) continue;
        ended = true;
        // A wait of zero only asks whether the process is still going. It comes before the kill,
        // which would change the answer.
        r.sent = WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT;
        // One call stands for the whole list, however many signals it holds.
        if (!signals.empty()) TerminateProcess(pi.hProcess, 137);
    }
    CloseHandle(outRead);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    // The code given to TerminateProcess is not reported: exitCode stays -1 for a killed run. With
    // no signals, sent may be true while the run still reports its own exit code.
    if (ended && r.sent && !signals.empty()) {
        r.endedBy = Signal::Kill;
    } else {
        r.exitCode = static_cast<int>(code);
    }
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return r;
}

}  // namespace ts
