// What the machine offers a run's workers: the processors it may use, and
// whether a path lies on a file system reached over a network, where every
// call waits for a round trip and more calls may be in flight than there are
// processors.
//
// Contract:
// - UsableProcessors() is at least 1: the processors of the process's
//   affinity mask, fewer where a CPU quota allows less (POSIX: the control
//   group's cpu.max or CFS quota, rounded up).
// - ReachOf() asks the file system that holds the path (or, while the path
//   does not name anything yet or is a mask, the nearest directory above it
//   that exists): Network for FUSE, NFS, SMB/CIFS and like file systems
//   (POSIX, by the file system type) or for a UNC path or a remote drive
//   (Windows); Local otherwise, and Local when nothing could be asked. A
//   path that is there but whose file system does not answer (POSIX: a
//   share whose server has gone) is told by the mount table, by the path as
//   written.
// - DescriptorLimit() is the number of files, directories and sockets the
//   process may hold open at once (POSIX: the soft RLIMIT_NOFILE); UINT_MAX
//   where there is no such small limit (Windows handles, no limit set).
#pragma once
#include <string>

namespace plat {

unsigned UsableProcessors();
unsigned DescriptorLimit();

enum class FileSystemReach { Local, Network };
FileSystemReach ReachOf(const std::string& path);

}  // namespace plat
