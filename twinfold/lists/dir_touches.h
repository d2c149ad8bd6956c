// What the run has done to directories, so that a list read ahead is used
// only while nothing could have changed its directory since the read began.
// Run's own thread only. A directory is named as a list's MyPath names it;
// a trailing separator makes no difference.
//
// DirTouches is the engine's touch clock; the free calls below are doors to
// the one installed (installed_part.h). Without one nothing is noted and
// nothing counts as touched: without an engine nothing is read ahead.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "twinfold/base/installed_part.h"
#include "twinfold/lists/path_key.h"

class DirTouches {
public:
    // A clock that moves at every touch.
    std::uint64_t Clock() const { return clock_; }
    // A file was or is being created, replaced or removed in dir.
    void Touched(const std::string& dir);
    // Work that writes into dir was handed out, or has been taken in.
    void WorkInto(const std::string& dir);
    void WorkDone(const std::string& dir);
    // A directory was created or removed: it and its parent changed.
    void DirMadeOrRemoved(const std::string& dir);
    // True when dir was touched after the clock read since, or work into it
    // is still out.
    bool TouchedSince(const std::string& dir, std::uint64_t since) const;
    // How many directories the run has created or removed so far.
    std::uint64_t DirsMade() const { return made_; }

private:
    struct Touches {
        std::uint64_t last = 0;
        int workOut = 0;
    };
    std::uint64_t clock_ = 0;
    std::uint64_t made_ = 0;
    std::unordered_map<std::string, Touches> byDir_;
};

std::uint64_t TouchClock();
void NoteTouched(const std::string& dir);
void NoteWorkInto(const std::string& dir);
void NoteWorkDone(const std::string& dir);
void NoteDirMadeOrRemoved(const std::string& dir);
bool TouchedSince(const std::string& dir, std::uint64_t since);
std::uint64_t DirsMade();
