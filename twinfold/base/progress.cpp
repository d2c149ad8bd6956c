#include "twinfold/base/progress.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/process.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Progress {
    bool shown = plat::StderrIsConsole();
    Clock::time_point start = Clock::now();
    Clock::time_point lastDraw = start;
    std::uint64_t pairs = 0, files = 0, bytes = 0;
    std::size_t drawnWidth = 0;
};

Progress& State() {
    static Progress p;
    return p;
}

void Draw(Progress& p) {
    const Clock::time_point now = Clock::now();
    if (now - p.lastDraw < std::chrono::milliseconds(250)) return;
    p.lastDraw = now;
    const double seconds = std::chrono::duration<double>(now - p.start).count();
    char text[160];
    std::snprintf(text, sizeof text, "%llu directories, %llu files, %.1f MiB copied, %.1f MiB/s",
                  static_cast<unsigned long long>(p.pairs), static_cast<unsigned long long>(p.files),
                  static_cast<double>(p.bytes) / 1048576.0, static_cast<double>(p.bytes) / 1048576.0 / seconds);
    std::string line(text);
    if (line.size() < p.drawnWidth) line.append(p.drawnWidth - line.size(), ' ');
    p.drawnWidth = line.size();
    std::fputs((line + "\r").c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace

void NotePairDone() {
    Progress& p = State();
    if (!p.shown) return;
    ++p.pairs;
    Draw(p);
}

void NoteFileDone(std::uint64_t bytesCopied) {
    Progress& p = State();
    if (!p.shown) return;
    ++p.files;
    p.bytes += bytesCopied;
    Draw(p);
}

void EndProgress() {
    Progress& p = State();
    if (!p.shown || p.drawnWidth == 0) return;
    std::fputs((std::string(p.drawnWidth, ' ') + "\r").c_str(), stderr);
    std::fflush(stderr);
    p.drawnWidth = 0;
}
