#include "twinfold/base/progress.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <list>
#include <mutex>
#include <streambuf>

#include "platform/copy_watch.h"
#include "platform/process.h"
#include "twinfold/base/messages.h"
#include "twinfold/base/run_options.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Flight {
    std::string name;
    std::uint64_t done = 0;
};

struct Progress {
    std::mutex lock;
    bool started = false;
    bool ended = false;
    std::atomic<bool> shown{false};
    // Standard output's last text ended mid-line (a question): no drawing
    // until its line ends.
    bool midLine = false;
    Clock::time_point lastDraw = Clock::now();
    std::uint64_t pairs = 0;
    std::size_t drawnWidth = 0;
    std::list<Flight> flights;
};

// Never destroyed: standard output passes through here until the process ends.
Progress& State() {
    static Progress* p = new Progress;
    return *p;
}

thread_local Flight* ownFlight = nullptr;

std::size_t CharacterCount(const std::string& text) {
    std::size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The last characters of text that fit in width, with "..." before them.
std::string TailThatFits(const std::string& text, std::size_t width) {
    if (CharacterCount(text) <= width) return text;
    if (width <= 3) return std::string(width, '.');
    std::size_t start = text.size(), kept = 0;
    while (start > 0 && kept < width - 3) {
        --start;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) ++kept;
    }
    return "..." + text.substr(start);
}

double MiB(std::uint64_t bytes) { return static_cast<double>(bytes) / 1048576.0; }

std::string LineText(const Progress& p, std::size_t width) {
    std::uint64_t bytes = BytesCopiedSoFar();
    for (const Flight& f : p.flights) bytes += f.done;
    const double seconds = SecondsSoFar();
    char text[160];
    std::snprintf(text, sizeof text, "%llu directories, %llu files, %.1f MiB copied, %.1f MiB/s",
                  static_cast<unsigned long long>(p.pairs), static_cast<unsigned long long>(FilesCopiedSoFar()),
                  MiB(bytes), seconds > 0 ? MiB(bytes) / seconds : 0.0);
    std::string line = text;
    if (!p.flights.empty()) {
        const Flight& oldest = p.flights.front();
        std::snprintf(text, sizeof text, " %.1f MiB", MiB(oldest.done));
        const std::string done = text;
        const std::size_t used = CharacterCount(line) + 2 + done.size();
        if (used + 8 <= width) line += "; " + TailThatFits(oldest.name, width - used) + done;
    }
    return TailThatFits(line, width);
}

void Erase(Progress& p) {
    if (p.drawnWidth == 0) return;
    plat::WriteToStderr(std::string(p.drawnWidth, ' ') + "\r");
    p.drawnWidth = 0;
}

// Never the console's last column: a line that fills it wraps on some consoles.
std::size_t LineWidth() {
    const int columns = plat::StderrColumns();
    return columns > 1 ? static_cast<std::size_t>(columns - 1) : 79;
}

void DrawIfDue(Progress& p) {
    if (!p.shown || p.midLine) return;
    const Clock::time_point now = Clock::now();
    if (now - p.lastDraw < std::chrono::milliseconds(250)) return;
    p.lastDraw = now;
    std::string line = LineText(p, LineWidth());
    const std::size_t width = CharacterCount(line);
    if (width < p.drawnWidth) line.append(p.drawnWidth - width, ' ');
    plat::WriteToStderr(line + "\r");
    p.drawnWidth = width;
}

void OnBlockCopied(std::uint64_t bytes) {
    if (!ownFlight) return;
    Progress& p = State();
    const std::lock_guard<std::mutex> hold(p.lock);
    ownFlight->done += bytes;
    DrawIfDue(p);
}

bool EndsMidLine(const std::string& text) {
    for (std::size_t i = text.size(); i > 0; --i) {
        if (text[i - 1] == '\n') return false;
        if (static_cast<unsigned char>(text[i - 1]) >= ' ') return true;
    }
    return State().midLine;
}

// Standard output on a console: what is written is held until it is flushed
// (each line end flushes there), so the progress line is erased just before
// the text shows.
class ConsoleLines : public std::streambuf {
public:
    explicit ConsoleLines(std::streambuf* inner) : inner_(inner) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? 0 : traits_type::eof();
        pending_ += traits_type::to_char_type(c);
        if (pending_.size() >= 65536) sync();
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending_.append(s, static_cast<std::size_t>(n));
        if (pending_.size() >= 65536) sync();
        return n;
    }
    int sync() override {
        Progress& p = State();
        const std::lock_guard<std::mutex> hold(p.lock);
        bool ok = true;
        if (!pending_.empty()) {
            Erase(p);
            ok = inner_->sputn(pending_.data(), static_cast<std::streamsize>(pending_.size())) ==
                 static_cast<std::streamsize>(pending_.size());
            p.midLine = EndsMidLine(pending_);
            pending_.clear();
        }
        if (inner_->pubsync() != 0) ok = false;
        DrawIfDue(p);
        return ok ? 0 : -1;
    }

private:
    std::streambuf* inner_;
    std::string pending_;
};

}  // namespace

void StartProgress() {
    Progress& p = State();
    if (p.started) return;
    p.started = true;
    p.shown = plat::StderrIsConsole();
    if (!p.shown) return;
    plat::WatchCopies(OnBlockCopied);
    if (!plat::StdoutIsConsole()) return;
    std::cout.flush();
    // Never destroyed, like the state it draws from.
    std::cout.rdbuf(new ConsoleLines(std::cout.rdbuf()));
}

void NotePairDone() {
    Progress& p = State();
    const std::lock_guard<std::mutex> hold(p.lock);
    ++p.pairs;
    DrawIfDue(p);
}

void NoteFileDone(FileDone what, std::uint64_t bytesCopied) {
    CountFile(what, bytesCopied);
    Progress& p = State();
    if (!p.shown) return;
    const std::lock_guard<std::mutex> hold(p.lock);
    DrawIfDue(p);
}

FileInFlight::FileInFlight(const std::string& name) {
    Progress& p = State();
    if (!p.shown) return;
    const std::lock_guard<std::mutex> hold(p.lock);
    p.flights.push_back(Flight{name, 0});
    ownFlight = &p.flights.back();
    shown_ = true;
}

FileInFlight::~FileInFlight() {
    if (!shown_) return;
    Progress& p = State();
    const std::lock_guard<std::mutex> hold(p.lock);
    for (auto it = p.flights.begin(); it != p.flights.end(); ++it)
        if (&*it == ownFlight) {
            p.flights.erase(it);
            break;
        }
    ownFlight = nullptr;
}

void ShowOnConsole(const std::string& line) {
    std::cout.flush();
    Progress& p = State();
    const std::lock_guard<std::mutex> hold(p.lock);
    Erase(p);
    plat::WriteToStderr(line + "\n");
}

void EndProgress() {
    Progress& p = State();
    std::cout.flush();
    const std::lock_guard<std::mutex> hold(p.lock);
    Erase(p);
}

void EndOfRun() {
    Progress& p = State();
    if (!p.started || p.ended) return;
    p.ended = true;
    EndProgress();
    {
        const std::lock_guard<std::mutex> hold(p.lock);
        p.shown = false;
    }
    const std::string text = SummaryText();
    const bool onStdout = Options().Summary;
    if (onStdout) std::cout << text << EndLine;
    std::cout.flush();
    if (plat::StderrIsConsole() && !(onStdout && plat::StdoutIsConsole())) plat::WriteToStderr(text + "\n");
}
