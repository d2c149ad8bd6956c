// POSIX only: turning errno into the platform's Windows-numbered error.
#pragma once
#include <string>

namespace plat::posix {

// Records errno, mapped. A path names the file the call was about, so that a
// missing file (2) is told from a missing directory on the way to it (3).
void CaptureErrno();
void CaptureErrno(const std::string& path);
// The directory part of a path ("." when it has none).
std::string ParentOf(const std::string& path);

}  // namespace plat::posix
