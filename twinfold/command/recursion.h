// One pair of side texts: its two lists, the file markers and the action,
// then under "/r" its subdirectory pairs, depth-first, and after the Del
// actions the removal of the side directories that became empty.
//
// A pair acts only on what it could read. A side whose directory could not be
// read, or is missing where nothing shows that its absence is real, prints
// "ERROR: Could not read directory <dir>" and the pair, with everything below
// it, is left alone. A missing directory reads as an empty list at the top
// for a listing and for the side that files go into; below the top, for the
// side whose scan did not find the subdirectory.
#pragma once
#include <string>

#include "platform/file_system.h"

class FileList;

// The top-level directories of the pair being processed: recursion leaves out
// a subdirectory that is the other side's top-level directory.
struct TopLevelDirs {
    plat::DirectoryIdentity Side1;
    plat::DirectoryIdentity Side2;
};

// Which side's scan found a subdirectory pair; Neither for a top-level pair.
enum class FoundOn { Neither, Side1, Side2 };

// top is null for a top-level pair.
void ProcessPair(const std::string& t1, const std::string& t2, const TopLevelDirs* top,
                 FoundOn found = FoundOn::Neither);

// Whether a scan of side 2 leaves out the subdirectories that side 1 also has
// (they were processed by the scan of side 1 already).
enum class CommonSubdirs { Process, Skip };

// False when the scanned directory could not be read for its subdirectories
// (then none was processed, and the caller removes no directory).
bool RecurseSubdirs(const FileList& scan, const FileList& list1, const FileList& list2,
                    const std::string& childFiles, const TopLevelDirs& top,
                    CommonSubdirs common = CommonSubdirs::Process);
void RemoveSideDir(const FileList& list);
// The file set that subdirectory pairs receive: the masks of side 1,
// without their directory parts, separated by ";".
std::string ChildFileSet(const std::string& t1, const FileList& list1);
