// A directory held open, so that the files in it are opened by their names
// alone: the system walks the path to the directory once, not once a file.
// Where the build has no such call (Windows), nothing is held and each file
// is opened by its whole path, as without a held directory.
//
// Contract:
// - HoldDirectory(path) answers the directory held open, or null when it
//   cannot be held (then open by path, which fails in its own way). path may
//   end in a separator; empty is the current directory.
// - File::OpenIn(dir, name, path, mode) opens the entry name of dir, or path
//   when dir is null; path names the same file, for the error numbers, which
//   are those of File::Open.
// - A held directory is the directory as it was when held: a rename of it,
//   or of one above it, does not change where its files are opened.
// - Any thread may open files in it at once; it is let go with its last
//   holder.
#pragma once
#include <memory>
#include <string>

namespace plat {

class OpenDirectory;

std::shared_ptr<const OpenDirectory> HoldDirectory(const std::string& path);

}  // namespace plat
