// What the run has done to directories, so that a list read ahead is used
// only while nothing could have changed its directory since the read began.
// Run's own thread only. A directory is named as a list's MyPath names it;
// a trailing separator makes no difference.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "twinfold/lists/path_key.h"

// A clock that moves at every touch.
std::uint64_t TouchClock();
// A file was or is being created, replaced or removed in dir.
void NoteTouched(const std::string& dir);
// Work that writes into dir was handed out, or has been taken in.
void NoteWorkInto(const std::string& dir);
void NoteWorkDone(const std::string& dir);
// A directory was created or removed: it and its parent changed.
void NoteDirMadeOrRemoved(const std::string& dir);
// True when dir was touched after the clock read since, or work into it is
// still out.
bool TouchedSince(const std::string& dir, std::uint64_t since);
// How many directories the run has created or removed so far.
std::uint64_t DirsMade();
