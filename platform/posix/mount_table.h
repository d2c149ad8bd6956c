// POSIX only: the mount table (Linux: /proc/self/mountinfo), read without
// asking the file systems themselves. It tells the type of a file system
// that is mounted but does not answer: a share whose server has gone answers
// every call, statfs included, with an I/O error until it comes back.
//
// Contract:
// - LexicalAbsolute() makes a path absolute against cwd and takes out ".",
//   ".." and repeated "/" as written: a link on the way is not followed.
// - MountTypeIn() reads the lines of a mountinfo table and answers the type
//   ("ext4", "fuse.sshfs") of the mount whose point is the longest leading
//   part of an absolute path, component by component; of mounts on the same
//   point the last one, which hides the others. Empty when none is.
// - MountTypeOf() does that for this process's table and the path as
//   written; empty where the system has no such table.
// - MountIn() and MountOf() answer the type with the mount's options: the
//   mount options and the file system's own, joined by ",".
// - MountSourceIn() and MountSourceOf() answer that mount's source (a device
//   such as "/dev/loop0", or "server:/dir") in the same way.
// - NetworkMountType() is true for the types reached over a network: FUSE
//   (sshfs, rclone mount, ...), NFS, SMB/CIFS, AFS, Ceph, 9P, Coda.
#pragma once
#include <string>

namespace plat::posix {

std::string LexicalAbsolute(const std::string& path, const std::string& cwd);
struct Mount {
    std::string type;
    std::string options;
    std::string source;
};
Mount MountIn(const std::string& table, const std::string& absolute);
Mount MountOf(const std::string& path);
std::string MountTypeIn(const std::string& table, const std::string& absolute);
std::string MountTypeOf(const std::string& path);
std::string MountSourceIn(const std::string& table, const std::string& absolute);
std::string MountSourceOf(const std::string& path);
bool NetworkMountType(const std::string& type);

}  // namespace plat::posix
