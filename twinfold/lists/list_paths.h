// The path rules of the lists, written against the platform's path syntax so
// the Windows rules can be tested on any host.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/path.h"

struct MaskPath {
    std::string Directory;  // drive and directory, ending in a separator, or empty
    std::string Mask;       // the last component
};

// The elements of a side text, split at ";": a trailing ";" adds no element,
// and an empty text is one empty element.
std::vector<std::string> SideElements(std::string_view text);

// Splits an element of a side text (or any path) into its directory part
// (drive and directory, up to and including the last separator) and its last
// component; a last component "." or ".." belongs to the directory part.
MaskPath SplitMaskPath(std::string_view element, plat::PathStyle style = plat::PathStyle::Native);

// True when a file name can follow the text directly: it ends in a separator
// or is a bare drive such as "C:" (a share "\\server\share" needs one).
bool EndsSeparated(std::string_view path, plat::PathStyle style = plat::PathStyle::Native);

// The directory as a list keeps it: a separator appended unless it already
// ends separated; empty (the current directory) stays empty.
std::string WithSeparator(std::string_view dir, plat::PathStyle style = plat::PathStyle::Native);

// A directory text as the platform's calls take it: empty, or a bare drive,
// is the current directory (of that drive); a bare share, its top directory.
std::string AsDirectory(std::string_view dir, plat::PathStyle style = plat::PathStyle::Native);

// The pattern that finds every entry of a directory.
std::string SearchAllPattern(std::string_view path, plat::PathStyle style = plat::PathStyle::Native);

// Directory texts compared as the file system compares names: without regard
// to the case of any letter on Windows (FoldNameCase), exactly on POSIX but
// for a pair whose names ignore case (pair_names.h).
bool SameDirectoryText(std::string_view a, std::string_view b,
                       plat::PathStyle style = plat::PathStyle::Native);

// Drive prefixes compared without regard to case (both empty on POSIX).
bool SameDrive(std::string_view a, std::string_view b,
               plat::PathStyle style = plat::PathStyle::Native);

// The directory of a target path without its final separator; a bare drive
// ("D:f") gives the drive.
std::string TargetDirectoryOf(std::string_view targetPath,
                              plat::PathStyle style = plat::PathStyle::Native);
