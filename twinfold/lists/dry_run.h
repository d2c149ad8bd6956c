// A dry run ("/n") reads, marks and prints as a real run and changes nothing
// on disk. What it would delete or move away is noted here, so that a
// directory whose every entry would be gone counts as empty, as it would be
// in the real run. Used on the run's own thread only.
#pragma once
#include <string>

// Notes a path (a file, or a directory without its trailing separator) that
// the real run would have removed or moved away by now.
void NoteGoneInDryRun(const std::string& path);
// Whether the directory (dir ends in a separator) was read whole and holds
// nothing but entries noted as gone: the real run would remove it.
bool EmptyAfterDryRun(const std::string& dir);
