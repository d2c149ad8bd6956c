#include "twinfold/lists/dir_touches.h"

#include <unordered_map>

#include "platform/path.h"
#include "platform/unicode_case.h"
#include "twinfold/base/run_thread.h"
#include "twinfold/lists/pair_names.h"

namespace {

struct Touches {
    std::uint64_t last = 0;
    int workOut = 0;
};

std::uint64_t touchClock = 0;
std::uint64_t made = 0;
std::unordered_map<std::string, Touches> byDir;

std::string Key(const std::string& dir) {
    std::size_t n = dir.size();
    while (n > 1 && plat::IsSeparator(dir[n - 1])) --n;
    return PairNames() == NameRule::IgnoreCase ? plat::FoldNameCase(dir.substr(0, n)) : dir.substr(0, n);
}

}  // namespace

std::string PathKey(std::string_view path) {
    std::string key;
    key.reserve(path.size());
    for (const char c : path) {
        if (!plat::IsSeparator(c)) key += c;
        else if (key.empty() || key.back() != '/') key += '/';
    }
    if (key.size() > 1 && key.back() == '/') key.pop_back();
    return PairNames() == NameRule::IgnoreCase ? plat::FoldNameCase(key) : key;
}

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
