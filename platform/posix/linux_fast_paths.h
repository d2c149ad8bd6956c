// POSIX only: the calls that only Linux has, each with the answer Unsupported
// where the system lacks it, so that its caller takes the portable way (read
// and write, a named hidden temporary file, link and unlink) instead.
#pragma once
#include <sys/types.h>

#include "platform/posix/fd.h"

namespace plat::posix {

enum class Fast { Done, Failed, Unsupported };  // Failed leaves errno

// A new file without a name in the directory dirLeaf (relative to dir), open
// for writing, with the given permission bits; it vanishes with its
// descriptor unless LinkUnnamed gives it a name.
Fast OpenUnnamed(file_t dir, const char* dirLeaf, mode_t mode, Fd& out);
// Gives the unnamed file fd the name leaf relative to dir; fails with EEXIST
// when the name is taken, never replacing anything.
Fast LinkUnnamed(file_t fd, file_t dir, const char* leaf);
// Copies from in to out in the kernel until size bytes are copied; an end
// of in before that fails (errno EIO). Unsupported before the first byte
// where the file systems cannot.
Fast KernelCopy(file_t in, file_t out, off_t size);
// Renames from to to, failing with EEXIST when to exists.
Fast RenameNoReplace(file_t fromDir, const char* from, file_t toDir, const char* to);

}  // namespace plat::posix
