/*
 * Stamps directories from one counter that rises by one at every touch. A reader takes the clock
 * before reading a list and later asks whether the directory's stamp has passed it. Every WorkInto
 * needs its own WorkDone, or the directory counts as touched for good.
 */
#include "twinfold/lists/dir_touches.h"

#include "platform/path.h"
#include "twinfold/base/run_thread.h"

void DirTouches::Touched(const std::string& dir) { byDir_[PathKey(dir)].last = ++clock_; }

void DirTouches::WorkInto(const std::string& dir) {
    Touches& t = byDir_[PathKey(dir)];
    t.last = ++clock_;
    ++t.workOut;
}

void DirTouches::WorkDone(const std::string& dir) {
    Touches& t = byDir_[PathKey(dir)];
    // Stamped again, so a list begun while the work was out stays stale once the count is back to
    // zero.
    t.last = ++clock_;
    --t.workOut;
}

void DirTouches::DirMadeOrRemoved(const std::string& dir) {
    const std::string key = PathKey(dir);
    Touched(key);
    const std::size_t sep = plat::LastSeparator(key);
    // For "a/b" this touches "a/"; a name without a separator touches the empty key.
    Touched(sep == std::string::npos ? std::string() : key.substr(0, sep + 1));
    ++made_;
}

bool DirTouches::TouchedSince(const std::string& dir, std::uint64_t since) const {
    const auto it = byDir_.find(PathKey(dir));
    // Strictly greater: a touch stamped 5 is already seen by a reader whose clock read 5.
    return it != byDir_.end() && (it->second.last > since || it->second.workOut > 0);
}

namespace {
DirTouches* Running() { return Installed<DirTouches>::Get(); }
}  // namespace

std::uint64_t TouchClock() { return Running() ? Running()->Clock() : 0; }

void NoteTouched(const std::string& dir) {
    RunThreadOnly("NoteTouched");
    if (Running()) Running()->Touched(dir);
}

void NoteWorkInto(const std::string& dir) {
    RunThreadOnly("NoteWorkInto");
    if (Running()) Running()->WorkInto(dir);
}

void NoteWorkDone(const std::string& dir) {
    RunThreadOnly("NoteWorkDone");
    if (Running()) Running()->WorkDone(dir);
}

void NoteDirMadeOrRemoved(const std::string& dir) {
    RunThreadOnly("NoteTouched");
    if (Running()) Running()->DirMadeOrRemoved(dir);
}

bool TouchedSince(const std::string& dir, std::uint64_t since) {
    return Running() && Running()->TouchedSince(dir, since);
}

std::uint64_t DirsMade() { return Running() ? Running()->DirsMade() : 0; }
