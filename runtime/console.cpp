/*
 * Prints lines ended by CR LF to standard output, which is made binary before the first one; in
 * text mode the C runtime would turn each ending into CR CR LF.
 */
#include "runtime/console.h"

#include <cstdio>

#include "platform/process.h"

namespace rt {

namespace {

void MakeBinary() {
    static bool done = false;
    if (done) return;
    // Sends out text buffered before the switch while the old mode still holds.
    std::fflush(stdout);
    plat::SetStdoutBinary();
    done = true;
}

}  // namespace

void PrintLine(std::string_view line) {
    MakeBinary();
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fwrite("\r\n", 1, 2, stdout);
}

void PrintLines(const std::vector<std::string_view>& lines) {
    for (const auto line : lines) PrintLine(line);
    // One flush after the whole list; PrintLine alone leaves its text in the buffer.
    std::fflush(stdout);
}

}  // namespace rt
