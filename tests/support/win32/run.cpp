// Win32 side of the process runner: CreateProcessW with pipes, and the
// quoting that the C runtime's argument splitting undoes.
#include "tests/support/run.h"

#include <windows.h>

#include "tests/support/win32/command_line.h"

#include <stdexcept>
#include <string>

namespace ts {

const char* NativeNewline() { return "\r\n"; }

// Quoting that the C runtime's argument splitting undoes.
std::string Quote(const std::string& arg) {
    // An empty argument needs its quotes, or it would vanish from the command line. Backslashes
    // alone need none: C:\a goes through as it is.
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string q = "\"";
    std::size_t backslashes = 0;
    // Backslashes are only counted until the next character shows what they mean, since the
    // splitting treats them specially only before a quote.
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
        } else if (c == '"') {
            // Doubled for themselves, plus one to escape the quote: one backslash and a quote
            // become three backslashes and a quote.
            q.append(backslashes * 2 + 1, '\\');
            backslashes = 0;
        } else {
            q.append(backslashes, '\\');
            backslashes = 0;
        }
        if (c != '\\') q += c;
    }
    // Backslashes at the end now stand before the closing quote, so they are doubled; otherwise
    // the last one would escape it.
    q.append(backslashes * 2, '\\');
    q += '"';
    return q;
}

// UTF-8 where the text is valid UTF-8, else bytes of the ANSI code page (as
// tests of programs that pass code-page bytes through write them).
std::wstring WideOf(const std::string& text) {
    const int size = static_cast<int>(text.size());
    UINT page = CP_UTF8;
    // MB_ERR_INVALID_CHARS makes the call return 0 for bytes that are not UTF-8, which leads to
    // the code page below. Empty text gives 0 as well, hence the test of size.
    int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (n == 0 && size > 0) page = CP_ACP, n = MultiByteToWideChar(page, 0, text.data(), size, nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(page, 0, text.data(), size, w.data(), n);
    return w;
}

namespace {

RunResult RunCommandLine(const std::string& commandLine, const std::string& cwd, const std::string& stdinText) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE outRead, outWrite, inRead, inWrite;
    CreatePipe(&outRead, &outWrite, &sa, 0);
    // All of the input is written before any output is read, so the pipe is asked to hold the
    // whole text; a program that writes much before it reads could otherwise block both sides. The
    // extra byte keeps the size from being 0, which means the default.
    CreatePipe(&inRead, &inWrite, &sa, static_cast<DWORD>(stdinText.size() + 1));
    // The program must not inherit the test's own ends: if it held inWrite, its standard input
    // would never come to an end.
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = inRead;
    si.hStdOutput = outWrite;
    // Both streams share one pipe, so output holds them in the order they were written.
    si.hStdError = outWrite;
    PROCESS_INFORMATION pi{};
    // UTF-8 in the tests, UTF-16 for the system, so every name reaches the program.
    std::wstring cl = WideOf(commandLine);
    const std::wstring wcwd = WideOf(cwd);
    if (!CreateProcessW(nullptr, cl.data(), nullptr, nullptr, TRUE, 0, nullptr, wcwd.c_str(), &si, &pi))
        throw std::runtime_error("cannot start " + commandLine + " (error " + std::to_string(GetLastError()) + ")");
    // While this copy of the write end is open, the read loop below would not see the end of the
    // output.
    CloseHandle(outWrite);
    CloseHandle(inRead);
    DWORD written = 0;
    if (!stdinText.empty()) ::WriteFile(inWrite, stdinText.data(), static_cast<DWORD>(stdinText.size()), &written, nullptr);
    CloseHandle(inWrite);
    RunResult r;
    char buf[65536];
    DWORD got;
    while (::ReadFile(outRead, buf, sizeof buf, &got, nullptr) && got > 0) r.output.append(buf, got);
    CloseHandle(outRead);
    // Waited for only after the output is drained, since a program blocked on a full pipe would
    // never end.
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    r.exitCode = static_cast<int>(code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return r;
}

}  // namespace

// An empty value removes the variable. The change is made in the test's own environment, which
// programs started later inherit.
void SetEnvironment(const std::string& name, const std::string& value) {
    SetEnvironmentVariableA(name.c_str(), value.empty() ? nullptr : value.c_str());
}

RunResult Run(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
              const std::string& stdinText) {
    std::string cl = Quote(program);
    for (const auto& a : WithPassSwitches(program, args)) cl += " " + Quote(a);
    return RunCommandLine(cl, cwd, stdinText);
}

// The tail is passed on without quoting, so a test decides the exact text that the program has to
// split.
RunResult RunRaw(const std::string& program, const std::string& tail, const std::string& cwd) {
    return RunCommandLine(Quote(program) + " " + tail, cwd, {});
}

RunResult RunBatch(const std::string& batchFile, const std::string& cwd) {
    return RunCommandLine("cmd.exe /c " + Quote(batchFile), cwd, {});
}

}  // namespace ts
