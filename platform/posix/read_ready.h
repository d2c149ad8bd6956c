// POSIX only: a regular file opened with O_NONBLOCK (so that a pipe put in
// its place cannot hold the open up), made ready to be read as any other.
#pragma once
#include <sys/stat.h>

#include "platform/posix/fd.h"

namespace plat::posix {

// Clears O_NONBLOCK from fd, the regular file st, unless its file system is
// one that reads a regular file alike with the flag or without (a disk's
// own); FUSE and shares may hand the flag on, and there it is cleared.
void ReadyToRead(file_t fd, const struct stat& st);

}  // namespace plat::posix
