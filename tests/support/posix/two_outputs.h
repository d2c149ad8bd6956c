// The two outputs of a program run by a test (its pipe and its terminal),
// read as they come. POSIX only.
#pragma once
#include <poll.h>
#include <unistd.h>

#include <string>

namespace ts {

// Waits until either descriptor has something or has closed, and appends
// what came to first or second; a descriptor that closed (a terminal whose
// other end closed answers EIO) is set to -1. False once both are closed.
inline bool ReadEither(int open[2], std::string& first, std::string& second) {
    if (open[0] < 0 && open[1] < 0) return false;
    struct pollfd fds[2] = {{open[0], POLLIN, 0}, {open[1], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) return true;
    char buf[65536];
    for (int i = 0; i < 2; ++i) {
        if (open[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t got = read(open[i], buf, sizeof buf);
        if (got <= 0) {
            close(open[i]);
            open[i] = -1;
            continue;
        }
        (i == 0 ? first : second).append(buf, static_cast<std::size_t>(got));
    }
    return true;
}

}  // namespace ts
