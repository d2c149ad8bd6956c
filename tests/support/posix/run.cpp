// POSIX side of the process runner: fork, exec and poll.
#include "tests/support/run.h"

#include <fcntl.h>
#include <stdlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace ts {

const char* NativeNewline() { return "\n"; }

// RunChild and the terminal runner both end up here in their forked child. A failure ends in
// _exit, not exit, so the buffers and exit handlers copied from the test process are not run a
// second time.
void ExecIn(const std::string& cwd, const std::string& program, const std::vector<std::string>& args) {
    if (chdir(cwd.c_str()) != 0) _exit(127);
    const std::vector<std::string> all = WithPassSwitches(program, args);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    // The pointers lead into the strings of all, so all must stay alive and unchanged until execv.
    for (const auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

namespace {

RunResult RunChild(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                   const std::string& stdinText, const std::function<bool()>& prepare) {
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(in[0]);
        // The child must drop its own copy of the write end, or its standard input would never
        // reach end of file.
        close(in[1]);
        close(out[0]);
        close(out[1]);
        // prepare runs before ExecIn changes directory, so cwd is looked up with the new user and
        // mounts.
        if (prepare && !prepare()) _exit(126);
        ExecIn(cwd, program, args);
    }
    close(in[0]);
    // While the parent held this write end, the read below would never report end of file.
    close(out[1]);
    // A program that ends without reading all its input then makes write fail, instead of killing
    // the test process.
    signal(SIGPIPE, SIG_IGN);
    // Feed standard input and drain standard output together, so neither blocks.
    std::size_t fed = 0;
    if (stdinText.empty()) {
        close(in[1]);
        in[1] = -1;
    } else {
        // A write larger than the room in the pipe then takes only what fits, and the loop goes
        // back to draining output.
        fcntl(in[1], F_SETFL, O_NONBLOCK);
    }
    RunResult r;
    char buf[65536];
    for (;;) {
        struct pollfd fds[2] = {{out[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        // Once the input is closed, only the output entry is polled.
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
            // The run lasts until every holder of the output pipe has closed it, which can be
            // later than the program's own exit.
            if (got <= 0) break;
            r.output.append(buf, static_cast<std::size_t>(got));
        }
    }
    if (in[1] >= 0) close(in[1]);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal is reported as a shell does: signal 9 gives 137.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

}  // namespace

void SetEnvironment(const std::string& name, const std::string& value) {
    if (value.empty()) unsetenv(name.c_str());
    else setenv(name.c_str(), value.c_str(), 1);
}

RunResult Run(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
              const std::string& stdinText) {
    return RunChild(program, args, cwd, stdinText, {});
}

RunResult RunPrepared(const std::string& program, const std::vector<std::string>& args,
                      const std::string& cwd, const std::function<bool()>& prepare) {
    return RunChild(program, args, cwd, {}, prepare);
}

RunResult RunRaw(const std::string&, const std::string&, const std::string&) {
    throw std::runtime_error("RunRaw is for the Windows build");
}

RunResult RunBatch(const std::string&, const std::string&) {
    throw std::runtime_error("RunBatch is for the Windows build");
}

}  // namespace ts
