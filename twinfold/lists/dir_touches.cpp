#include "twinfold/lists/dir_touches.h"

#include <unordered_map>

#include "platform/path.h"
#include "twinfold/base/run_thread.h"

namespace {

struct Touches {
    std::uint64_t last = 0;
    int workOut = 0;
};

std::uint64_t touchClock = 0;
std::uint64_t made = 0;
std::unordered_map<std::string, Touches> byDir;

std::string Key(const std::string& dir) { return PathKey(dir); }

}  // namespace

std::uint64_t TouchClock() { return touchClock; }

void NoteTouched(const std::string& dir) {
    RunThreadOnly("NoteTouched");
    byDir[Key(dir)].last = ++touchClock;
}

void NoteWorkInto(const std::string& dir) {
    RunThreadOnly("NoteWorkInto");
    Touches& t = byDir[Key(dir)];
    t.last = ++touchClock;
    ++t.workOut;
}

void NoteWorkDone(const std::string& dir) {
    RunThreadOnly("NoteWorkDone");
    Touches& t = byDir[Key(dir)];
    t.last = ++touchClock;
    --t.workOut;
}

void NoteDirMadeOrRemoved(const std::string& dir) {
    const std::string key = Key(dir);
    NoteTouched(key);
    const std::size_t sep = plat::LastSeparator(key);
    NoteTouched(sep == std::string::npos ? std::string() : key.substr(0, sep + 1));
    ++made;
}

bool TouchedSince(const std::string& dir, std::uint64_t since) {
    const auto it = byDir.find(Key(dir));
    return it != byDir.end() && (it->second.last > since || it->second.workOut > 0);
}

std::uint64_t DirsMade() { return made; }
