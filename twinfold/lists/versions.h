// The versions folder ("/v:<folder>"): every file that the run would replace
// or delete on either side goes there first, as
// <folder>/<date and time of the run>/<path below its top-level side>, by a
// move (a rename on one drive, else a copy and then the delete). A second
// file of one path in one run takes the name with " (2)", " (3)" ... before
// its extension. The folder is made when the run starts and is never listed,
// nor walked, where it lies inside a side. Each file kept says so in a line
// "Keeping <file> as <kept file>" (not under "/q"), the dry run's too, which
// moves nothing. A file that could not be kept is left alone, with an
// "ERROR: Could not keep <file>" line, and so is what would replace it.
// The run's own thread only.
#pragma once
#include <string>

#include "platform/dir_search.h"

// Before the workers start: the folder and the time the run's folder is
// named after. Then, before the first change, the folder is made (not by a
// dry run); false when it could not be.
void PrepareVersions(const std::string& folder);
bool MakeVersionsFolder();
bool KeepsVersions();
// The directories (MyPath) of the top-level pair being processed.
void SetVersionSides(const std::string& side1, const std::string& side2);
// Before the file is replaced or deleted: true when it was kept (or there is
// no versions folder), false when it must be left alone.
bool KeepVersion(const std::string& path);
// Whether a directory entry of dir is the versions folder itself.
bool IsVersionsFolder(const std::string& dir, const plat::DirEntry& entry);
// The place a file of that path below its side goes (for the tests).
std::string VersionPathOf(const std::string& folder, const std::string& stamp, const std::string& below);
