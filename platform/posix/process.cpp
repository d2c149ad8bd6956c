// POSIX only: the program's path from /proc, isatty, write and the terminal's width.
#include "platform/process.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include <climits>
#include <vector>

#include "platform/posix/os_error.h"

namespace plat {

std::string ProgramFilePath() {
    std::vector<char> buf(PATH_MAX);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) {
            posix::CaptureErrno();
            return {};
        }
        // readlink cuts a long path without an error and adds no terminating null. A completely
        // filled buffer may therefore hold a cut path, and the call is repeated with twice the
        // room.
        if (static_cast<std::size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<std::size_t>(n));
        buf.resize(buf.size() * 2);
    }
}

std::optional<std::string> RawCommandLine() { return std::nullopt; }

std::vector<std::string> UsualArguments(int argc, char** argv) {
    // argc may be 0, and then there is no program name to skip; starting at argv + 1 would put the
    // start behind the end.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void SetStdoutBinary() {}

bool StdoutIsConsole() { return isatty(STDOUT_FILENO) == 1; }

bool StderrIsConsole() { return isatty(STDERR_FILENO) == 1; }

bool WriteToStderr(std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = write(STDERR_FILENO, text.data(), text.size());
        if (put < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a failure, since repeating it could loop forever.
        if (put <= 0) return false;
        // write may take only part of the text; the rest goes in the next round.
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

bool RedrawStderrRow(std::string_view text) {
    // Carriage return, erase to the end of the screen: every terminal of today knows them.
    std::string row = "\r\x1b[J";
    row.append(text);
    // The cursor goes back to the first column, so whatever is written next starts over this row.
    row += '\r';
    return WriteToStderr(row);
}

int StderrColumns() {
    struct winsize size {};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

}  // namespace plat
