/*
 * Keeps one status row on a console's standard error while files are copied, and closes the run
 * with its summary. Copying threads add bytes to their own flight through OnBlockCopied, finished
 * files and pairs arrive through NoteFileDone and NotePairDone, and these paths meet in DrawIfDue,
 * which limits the redraws. The figures and drawing flags they share sit in State() behind one
 * lock. ConsoleLines stands in front of std::cout's buffer and erases the row before text passes.
 * StartProgress has to come first: before it no row is drawn and EndOfRun prints nothing.
 */
#include "twinfold/base/progress.h"

#include <atomic>
#include <chrono>
#include <iostream>
#include <list>
#include <mutex>
#include <streambuf>

#include "platform/copy_watch.h"
#include "platform/process.h"
#include "twinfold/base/messages.h"
#include "twinfold/base/progress_line.h"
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
    // Atomic because NoteFileDone and FileInFlight read it before they take the lock.
    std::atomic<bool> shown{false};
    // Standard output's last text ended mid-line (a question): no drawing
    // until its line ends.
    bool midLine = false;
    Clock::time_point lastDraw = Clock::now();
    std::uint64_t pairs = 0;
    bool drawn = false;
    // A list, since ownFlight points into it: an element stays where it is while other threads add
    // and erase theirs. New flights go to the back, so the front is the oldest.
    std::list<Flight> flights;
};

// Never destroyed: standard output passes through here until the process ends.
Progress& State() {
    static Progress* p = new Progress;
    return *p;
}

// Null while this thread has no flight on show; its copied blocks are then ignored.
thread_local Flight* ownFlight = nullptr;

double MiB(std::uint64_t bytes) { return static_cast<double>(bytes) / 1048576.0; }

std::string LineText(const Progress& p, std::size_t width) {
    ProgressFigures f;
    std::uint64_t bytes = BytesCopiedSoFar();
    // Bytes of unfinished files count too, so the total moves during a large copy: 3 MiB counted
    // and 1 MiB in flight after 2 seconds show as 4.0 MiB and 2.0 MiB/s.
    for (const Flight& flight : p.flights) bytes += flight.done;
    const double seconds = SecondsSoFar();
    f.pairs = p.pairs;
    f.files = FilesCopiedSoFar();
    f.mib = MiB(bytes);
    f.mibPerSecond = seconds > 0 ? f.mib / seconds : 0.0;
    if (!p.flights.empty()) {
        f.copying = true;
        f.name = p.flights.front().name;
        f.nameMib = MiB(p.flights.front().done);
    }
    return ProgressLineText(f, width);
}

void Erase(Progress& p) {
    if (!p.drawn) return;
    plat::RedrawStderrRow("");
    p.drawn = false;
}

// Never the console's last column: a line that fills it wraps on some consoles.
std::size_t LineWidth() {
    const int columns = plat::StderrColumns();
    return columns > 1 ? static_cast<std::size_t>(columns - 1) : 79;
}

// The caller holds the lock. A call that comes too early loses nothing: the figures stay in the
// state, and the next draw shows them.
void DrawIfDue(Progress& p) {
    if (!p.shown || p.midLine) return;
    const Clock::time_point now = Clock::now();
    if (now - p.lastDraw < std::chrono::milliseconds(250)) return;
    p.lastDraw = now;
    // The width is asked each time: the console may have been resized.
    plat::RedrawStderrRow(LineText(p, LineWidth()));
    p.drawn = true;
}

// Runs on the thread that copies, which is how the thread-local ownFlight finds the right entry.
// The bytes are those of one block, not a running total.
void OnBlockCopied(std::uint64_t bytes) {
    if (!ownFlight) return;
    Progress& p = State();
    const std::lock_guard<std::mutex> hold(p.lock);
    ownFlight->done += bytes;
    DrawIfDue(p);
}

// Looks back from the end for the first byte that decides: "Copy? " is mid-line, "done\n" is not.
// Control bytes such as a lone "\r" decide nothing, so text made only of them keeps the earlier
// answer. Reads midLine, so the lock must be held.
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
        // Bounds what is held when a writer sends much text without a flush.
        if (pending_.size() >= 65536) sync();
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending_.append(s, static_cast<std::size_t>(n));
        if (pending_.size() >= 65536) sync();
        return n;
    }
    // The lock is held from the erase to the redraw, so no other thread can draw a row into the
    // text. The mutex is not recursive: code that holds it must not flush std::cout, which ends up
    // here.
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
    // Set even without a console, because EndOfRun prints the summary on the strength of it.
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
    // Counted before the check, so the totals are kept when no row is shown.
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
    // Remembers that an entry was made: shown may turn false at the end of the run before the
    // destructor has to remove it.
    shown_ = true;
}

FileInFlight::~FileInFlight() {
    if (!shown_) return;
    Progress& p = State();
    const std::lock_guard<std::mutex> hold(p.lock);
    // Found by address, not by name, as two flights may carry the same name.
    for (auto it = p.flights.begin(); it != p.flights.end(); ++it)
        if (&*it == ownFlight) {
            p.flights.erase(it);
            break;
        }
    ownFlight = nullptr;
}

void ShowOnConsole(const std::string& line) {
    // Flushed before the lock is taken, since ConsoleLines::sync takes the same lock.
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
        // From here a late note from another thread, or the flush below, cannot draw a row around
        // the summary.
        p.shown = false;
    }
    const std::string text = SummaryText();
    const bool onStdout = Options().Summary;
    if (onStdout) std::cout << text << EndLine;
    std::cout.flush();
    // With "/s" and both streams on consoles the text is already visible; with standard output in
    // a file, the console still gets its copy.
    if (plat::StderrIsConsole() && !(onStdout && plat::StdoutIsConsole())) plat::WriteToStderr(text + "\n");
}
