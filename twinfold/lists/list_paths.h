// The path rules of the lists, written against the platform's path syntax so
// the Windows rules can be tested on any host.
#pragma once
#include <string>
#include <string_view>

#include "platform/path.h"

struct MaskPath {
    std::string Directory;  // drive and directory, ending in a separator, or empty
    std::string Mask;       // the last component
};

// Splits an element of a side text; a last component "." or ".." belongs to
// the directory part.
MaskPath SplitMaskPath(std::string_view element, plat::PathStyle style = plat::PathStyle::Native);

// True when a file name can follow the text directly: it ends in a separator
// or is a bare drive such as "C:" (a share "\\server\share" needs one).
bool EndsSeparated(std::string_view path, plat::PathStyle style = plat::PathStyle::Native);

// The directory as a list keeps it: a separator appended unless it already
// ends separated; empty (the current directory) stays empty.
std::string WithSeparator(std::string_view dir, plat::PathStyle style = plat::PathStyle::Native);

// The pattern that finds every entry of a directory.
std::string SearchAllPattern(std::string_view path, plat::PathStyle style = plat::PathStyle::Native);

// Directory texts compared as the file system compares names: without regard
// to case on Windows, exactly on POSIX.
bool SameDirectoryText(std::string_view a, std::string_view b,
                       plat::PathStyle style = plat::PathStyle::Native);

// Drive prefixes compared without regard to case (both empty on POSIX).
bool SameDrive(std::string_view a, std::string_view b,
               plat::PathStyle style = plat::PathStyle::Native);

// The directory of a target path without its final separator; a bare drive
// ("D:f") gives the drive.
std::string TargetDirectoryOf(std::string_view targetPath,
                              plat::PathStyle style = plat::PathStyle::Native);
