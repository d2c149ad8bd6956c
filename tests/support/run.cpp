#include "tests/support/run.h"

#include <cstdlib>
#include <stdexcept>

#include "tests/support/fixture.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ts {

std::string ProgramPath(const char* envName) {
    const char* v = std::getenv(envName);
    if (!v || !*v) throw std::runtime_error(std::string("environment variable not set: ") + envName);
    return HostPath(v);
}

const char* NativeNewline() {
#ifdef _WIN32
    return "\r\n";
#else
    return "\n";
#endif
}

std::string Lines(const std::vector<std::string>& lines, const char* eol) {
    std::string s;
    for (const auto& l : lines) s += l + eol;
    return s;
}

#ifdef _WIN32

namespace {

// Quoting that the C runtime's argument splitting undoes.
std::string Quote(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string q = "\"";
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
        } else if (c == '"') {
            q.append(backslashes * 2 + 1, '\\');
            backslashes = 0;
        } else {
            q.append(backslashes, '\\');
            backslashes = 0;
        }
        if (c != '\\') q += c;
    }
    q.append(backslashes * 2, '\\');
    q += '"';
    return q;
}

// UTF-8 where the text is valid UTF-8, else bytes of the ANSI code page (as
// tests of programs that pass code-page bytes through write them).
std::wstring WideOf(const std::string& text) {
    const int size = static_cast<int>(text.size());
    UINT page = CP_UTF8;
    int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (n == 0 && size > 0) page = CP_ACP, n = MultiByteToWideChar(page, 0, text.data(), size, nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(page, 0, text.data(), size, w.data(), n);
    return w;
}

RunResult RunCommandLine(const std::string& commandLine, const std::string& cwd, const std::string& stdinText) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE outRead, outWrite, inRead, inWrite;
    CreatePipe(&outRead, &outWrite, &sa, 0);
    CreatePipe(&inRead, &inWrite, &sa, static_cast<DWORD>(stdinText.size() + 1));
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = inRead;
    si.hStdOutput = outWrite;
    si.hStdError = outWrite;
    PROCESS_INFORMATION pi{};
    // UTF-8 in the tests, UTF-16 for the system, so every name reaches the program.
    std::wstring cl = WideOf(commandLine);
    const std::wstring wcwd = WideOf(cwd);
    if (!CreateProcessW(nullptr, cl.data(), nullptr, nullptr, TRUE, 0, nullptr, wcwd.c_str(), &si, &pi))
        throw std::runtime_error("cannot start " + commandLine);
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
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    r.exitCode = static_cast<int>(code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return r;
}

}  // namespace

RunResult Run(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
              const std::string& stdinText) {
    std::string cl = Quote(program);
    for (const auto& a : args) cl += " " + Quote(a);
    return RunCommandLine(cl, cwd, stdinText);
}

RunResult RunRaw(const std::string& program, const std::string& tail, const std::string& cwd) {
    return RunCommandLine(Quote(program) + " " + tail, cwd, {});
}

RunResult RunBatch(const std::string& batchFile, const std::string& cwd) {
    return RunCommandLine("cmd.exe /c " + Quote(batchFile), cwd, {});
}

#else

void ExecIn(const std::string& cwd, const std::string& program, const std::vector<std::string>& args) {
    if (chdir(cwd.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

RunResult Run(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
              const std::string& stdinText) {
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        ExecIn(cwd, program, args);
    }
    close(in[0]);
    close(out[1]);
    signal(SIGPIPE, SIG_IGN);
    // Feed standard input and drain standard output together, so neither blocks.
    std::size_t fed = 0;
    if (stdinText.empty()) {
        close(in[1]);
        in[1] = -1;
    } else {
        fcntl(in[1], F_SETFL, O_NONBLOCK);
    }
    RunResult r;
    char buf[65536];
    for (;;) {
        struct pollfd fds[2] = {{out[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        int n = poll(fds, in[1] >= 0 ? 2 : 1, -1);
        if (n < 0) continue;
        if (in[1] >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t w = write(in[1], stdinText.data() + fed, stdinText.size() - fed);
            if (w > 0) fed += static_cast<std::size_t>(w);
            if (w < 0 || fed == stdinText.size()) {
                close(in[1]);
                in[1] = -1;
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t got = read(out[0], buf, sizeof buf);
            if (got <= 0) break;
            r.output.append(buf, static_cast<std::size_t>(got));
        }
    }
    if (in[1] >= 0) close(in[1]);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

RunResult RunRaw(const std::string&, const std::string&, const std::string&) {
    throw std::runtime_error("RunRaw is for the Windows build");
}

RunResult RunBatch(const std::string&, const std::string&) {
    throw std::runtime_error("RunBatch is for the Windows build");
}

#endif

}  // namespace ts
