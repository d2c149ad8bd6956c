// Small fixed trees that the Twinfold fuzz targets read, made once per run
// inside the scratch directory.
#pragma once
#include <string>

namespace fuzz {

// "set/" with ordinary files of several name forms, a hidden file, a file
// named as a copy's temporary and a subdirectory with a file of its own.
void MakeFileSetTree();

// "one/" and "two/": files that match, differ in size, in date, in contents
// only, in the case of the name, files on one side only, hidden files, and
// links that cannot be read.
void MakePairTree();

}  // namespace fuzz
