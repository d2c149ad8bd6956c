// POSIX only: fork/exec with setrlimit, pipes, kill and wait4 for the fault runner.
#include "tests/faults/fault_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

#include "tests/support/run.h"

namespace ft {

// Starts programs as child processes and collects their exit code, output and peak size. Start
// connects pipes for RunLimited and Conversation, StartQuiet uses /dev/null for RunAndKill and
// TimeOfRun, and both children pass through Exec. Output is read to its end before Reap waits,
// because a program blocked on a full pipe would never exit. The remaining functions prepare
// special files and find a second file system.
bool CanLimitFileSize() { return true; }
bool CanKillAtAnyMoment() { return true; }
bool CanAnswerLater() { return true; }
bool NamesTakeAnyByte() { return true; }

namespace {

// Index 0 is the end to read from, 1 the end to write to. After Start the caller owns in[1] and
// out[0] and has to close them.
struct Pipes {
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
};

// In the child: the limit, then the program. A write past the limit must fail
// as on a full disk rather than end the program with SIGXFSZ.
[[noreturn]] void Exec(const std::string& program, const std::vector<std::string>& args,
                       const std::string& cwd, unsigned long long fileSizeLimit, int in, int out) {
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    // This also drops the inherited pipe ends. If the program kept the write end of its own input
    // open, it would never see the end of that input.
    for (int fd = 3; fd < 256; ++fd) close(fd);
    if (fileSizeLimit > 0) {
        // Soft and hard limit are equal, so an ordinary user's program cannot raise its limit
        // again.
        const struct rlimit limit = {fileSizeLimit, fileSizeLimit};
        // An ignored signal stays ignored across exec, so the write returns EFBIG to the program.
        signal(SIGXFSZ, SIG_IGN);
        // _exit skips the exit handlers and buffered output that the child inherited from the test
        // process.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    // The test process ignores SIGPIPE after its first Start, and children would inherit that.
    signal(SIGPIPE, SIG_DFL);
    ts::ExecIn(cwd, program, args);
}

int Start(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
          unsigned long long fileSizeLimit, Pipes& p) {
    if (pipe(p.in) != 0 || pipe(p.out) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) Exec(program, args, cwd, fileSizeLimit, p.in[0], p.out[1]);
    // While this process held out[1], reading out[0] would never report the end of the output.
    close(p.in[0]);
    close(p.out[1]);
    // Writing to a program that has already ended now returns an error instead of killing the
    // tests. The setting holds for the whole process.
    signal(SIGPIPE, SIG_IGN);
    return pid;
}

int StartQuiet(const std::string& program, const std::vector<std::string>& args, const std::string& cwd) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        Exec(program, args, cwd, 0, null, null);
    }
    return pid;
}

int ExitCodeOf(int status) {
    // A program ended by a signal gives 128 plus its number, so SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Outcome Reap(int pid) {
    int status = 0;
    struct rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    Outcome o;
    o.exitCode = ExitCodeOf(status);
    o.peakKiB = usage.ru_maxrss;
    return o;
}

// Blocks until some bytes arrive and appends them. False means end of output or a read error;
// callers treat both as the end.
bool ReadSome(int fd, std::string& into) {
    char buf[65536];
    for (;;) {
        const ssize_t got = read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into.append(buf, static_cast<std::size_t>(got));
        return true;
    }
}

}  // namespace

Outcome RunLimited(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                   unsigned long long fileSizeLimit, const std::string& stdinText) {
    Pipes p;
    const int pid = Start(program, args, cwd, fileSizeLimit, p);
    // Input is written from a second thread: with one thread, both sides could block once the two
    // pipes were full. The text is captured by reference, so the thread must be joined before this
    // function returns.
    std::thread feeder([fd = p.in[1], &stdinText] {
        std::size_t done = 0;
        while (done < stdinText.size()) {
            const ssize_t put = write(fd, stdinText.data() + done, stdinText.size() - done);
            if (put < 0 && errno == EINTR) continue;
            // The program may end without reading all its input; that only stops the feeding.
            if (put <= 0) break;
            done += static_cast<std::size_t>(put);
        }
        close(fd);
    });
    std::string output;
    while (ReadSome(p.out[0], output)) {
    }
    close(p.out[0]);
    feeder.join();
    Outcome o = Reap(pid);
    o.output = std::move(output);
    return o;
}

Conversation::Conversation(const std::string& program, const std::vector<std::string>& args,
                           const std::string& cwd) {
    Pipes p;
    pid_ = Start(program, args, cwd, 0, p);
    in_ = p.in[1];
    out_ = p.out[0];
}

Conversation::~Conversation() {
    if (pid_ < 0) return;
    // Reached with a live program when a test leaves early. Without the kill, Finish could wait
    // forever for a program that does not end.
    kill(pid_, SIGKILL);
    Finish();
}

bool Conversation::WaitFor(const std::string& text) {
    // Only the very end of the output counts, so text must be the last thing printed before the
    // program waits. If the output already ends with it, WaitFor returns without reading.
    auto ends = [&] {
        return output_.size() >= text.size() && output_.compare(output_.size() - text.size(), text.size(), text) == 0;
    };
    while (!ends())
        if (!ReadSome(out_, output_)) return false;
    return true;
}

void Conversation::Send(const std::string& text) {
    if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("cannot answer the program");
}

Outcome Conversation::Finish() {
    if (in_ >= 0) close(in_);
    in_ = -1;
    while (ReadSome(out_, output_)) {
    }
    close(out_);
    Outcome o = Reap(pid_);
    // Keeps the destructor from killing a process number that the system may have given to another
    // process.
    pid_ = -1;
    o.output = output_;
    return o;
}

bool RunAndKill(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                std::chrono::microseconds delay) {
    const int pid = StartQuiet(program, args, cwd);
    std::this_thread::sleep_for(delay);
    int status = 0;
    // Zero means still running. Otherwise this call has already collected the child, so Reap is
    // needed only after a kill.
    const bool running = waitpid(pid, &status, WNOHANG) == 0;
    if (running) {
        kill(pid, SIGKILL);
        Reap(pid);
    }
    return running;
}

std::chrono::microseconds TimeOfRun(const std::string& program, const std::vector<std::string>& args,
                                    const std::string& cwd) {
    const auto start = std::chrono::steady_clock::now();
    Reap(StartQuiet(program, args, cwd));
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

std::optional<std::string> OtherFileSystemThan(const std::string& path) {
    struct stat here, there;
    const char* candidate = "/dev/shm";
    if (stat(path.c_str(), &here) != 0 || stat(candidate, &there) != 0) return std::nullopt;
    // Equal device numbers mean one file system, as when path itself lies under /dev/shm.
    if (here.st_dev == there.st_dev || access(candidate, W_OK) != 0) return std::nullopt;
    return std::string(candidate);
}

bool MakeUnreadableFile(const std::string& path) {
    // Mode 0000 does not stop the superuser, who therefore gets a link to a kernel setting
    // instead.
    if (geteuid() != 0) {
        // The mode applies only to a newly created file; an existing one keeps its own, so the
        // access check below decides the result.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0000);
        if (fd < 0) return false;
        close(fd);
        return access(path.c_str(), R_OK) != 0;
    }
    // The permission bits of these kernel settings hold for the superuser too.
    for (const char* target : {"/proc/sys/vm/compact_memory", "/proc/sys/vm/drop_caches"}) {
        struct stat st;
        if (stat(target, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0) continue;
        // Readability is found by trying: a setting that opens is no use here, and the next one is
        // tried.
        const int fd = open(target, O_RDONLY);
        if (fd >= 0) {
            close(fd);
            continue;
        }
        if (symlink(target, path.c_str()) == 0) return true;
    }
    return false;
}

bool ReplaceWithSpecialFile(const std::string& path, SpecialFile kind) {
    // The old file must go first, since mkfifo and symlink fail on an existing name. A missing
    // path gives false and creates nothing.
    if (unlink(path.c_str()) != 0) return false;
    switch (kind) {
        // A plain open of a FIFO for reading blocks until a writer appears, so a program that
        // opens it unchecked would hang.
        case SpecialFile::Pipe: return mkfifo(path.c_str(), 0644) == 0;
        case SpecialFile::LinkToZero: return symlink("/dev/zero", path.c_str()) == 0;
        case SpecialFile::LinkToRandom: return symlink("/dev/urandom", path.c_str()) == 0;
    }
    return false;
}

}  // namespace ft
