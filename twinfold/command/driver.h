// The run: the invocation is read, then every directory pair is checked and
// processed in order, each with its subdirectories when recursing.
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

int TwinfoldMain(int argc, char** argv);

// A bare drive ("C:") becomes that drive's current directory ("C:.").
void CompleteDriveOnly(std::string& text);

// Directory part (drive and directory, up to and including the last
// separator) and name (the last component) of a path; a last component of
// "." or ".." belongs to the directory part.
struct PathSplit {
    std::string Dir;
    std::string Name;
};
PathSplit SplitPath(const std::string& path);

// One pair of side texts; top is null for a top-level pair.
void ProcessPair(const std::string& t1, const std::string& t2, const TopLevelDirs* top);

// Whether a scan of side 2 leaves out the subdirectories that side 1 also has
// (they were processed by the scan of side 1 already).
enum class CommonSubdirs { Process, Skip };

void RecurseSubdirs(const FileList& scan, const FileList& list1, const FileList& list2,
                    const std::string& childFiles, const TopLevelDirs& top,
                    CommonSubdirs common = CommonSubdirs::Process);
bool IsSkippedSubdir(char first);
void RemoveSideDir(const FileList& list);
// The file set that subdirectory pairs receive: the masks of side 1,
// without their directory parts, separated by ";".
std::string ChildFileSet(const std::string& t1, const FileList& list1);
