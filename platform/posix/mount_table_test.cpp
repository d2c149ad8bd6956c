// POSIX only: the type of the mount that holds a path, told from the lines
// of a mount table, as for a share that does not answer.
#include "platform/posix/mount_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The rows differ in their optional fields: 41 has two, 58 none, the others one, so the "-" stands
// at a different index. The last row has too few fields and must be skipped without harm to the
// answers.
const std::string kTable =
    "22 1 254:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
    "30 22 0:26 / /proc rw,nosuid - proc proc rw\n"
    "41 22 0:40 / /srv/data rw shared:20 master:3 - xfs /dev/vdb rw\n"
    "57 41 0:52 / /srv/data/share rw,nosuid,nodev,relatime shared:31 - fuse.sshfs user@host:/export rw,user_id=0\n"
    "58 41 0:53 / /srv/data/share2 rw - nfs4 host:/b rw\n"
    "60 22 0:54 / /mnt/my\\040disk rw - cifs //host/c rw\n"
    "61 22 0:55 / /mnt/over rw - ext4 /dev/vdc rw\n"
    "62 22 0:56 / /mnt/over rw - fuse.rclone remote: rw\n"
    "broken line\n";

// Near misses matter most here: "sharex" and "my" share their first letters with a mount point but
// not a whole component, so they fall to the mount above.
TEST(MountTable, TheLongestMountPointAboveThePathGivesTheType) {
    const struct {
        const char* path;
        const char* type;
    } cases[] = {
        {"/", "ext4"},
        {"/home/u/x.txt", "ext4"},
        {"/srv/data", "xfs"},
        {"/srv/data/other/share/f", "xfs"},
        {"/srv/data/share", "fuse.sshfs"},
        {"/srv/data/share/docs/f.bin", "fuse.sshfs"},
        {"/srv/data/share2/f", "nfs4"},
        {"/srv/data/sharex/f", "xfs"},
        {"/mnt/my disk/f", "cifs"},
        {"/mnt/my", "ext4"},
        {"/mnt/over/f", "fuse.rclone"},  // the later mount hides the earlier
    };
    for (const auto& c : cases) EXPECT_EQ(plat::posix::MountTypeIn(kTable, c.path), c.type) << c.path;
    // With no row to match, the type stays empty instead of falling back to that of the root.
    EXPECT_EQ(plat::posix::MountTypeIn("", "/x"), "");
}

// The source is taken from the same row as the type, so of the two mounts on "/mnt/over" the later
// one must answer here too.
TEST(MountTable, TheSameMountGivesTheSource) {
    EXPECT_EQ(plat::posix::MountSourceIn(kTable, "/srv/data/f"), "/dev/vdb");
    EXPECT_EQ(plat::posix::MountSourceIn(kTable, "/srv/data/share/f"), "user@host:/export");
    EXPECT_EQ(plat::posix::MountSourceIn(kTable, "/mnt/over/f"), "remote:");
    EXPECT_EQ(plat::posix::MountSourceIn("", "/x"), "");
}

// Only text is worked on, so none of these directories has to exist. In "../other/./f" the ".."
// takes "run" off the cwd, and an empty path gives the cwd itself.
TEST(MountTable, APathIsMadeAbsoluteAsWritten) {
    const struct {
        const char* path;
        const char* cwd;
        const char* absolute;
    } cases[] = {
        {"share/mnt/f.bin", "/tmp/run", "/tmp/run/share/mnt/f.bin"},
        {"./share//mnt/", "/tmp/run", "/tmp/run/share/mnt"},
        {"../other/./f", "/tmp/run", "/tmp/other/f"},
        {"/srv/../../etc", "/tmp", "/etc"},
        {"", "/tmp/run", "/tmp/run"},
        {"..", "/", "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::posix::LexicalAbsolute(c.path, c.cwd), c.absolute) << c.path;
}

// The names are compared whole up to the first dot: "fusectl" begins like "fuse" but must not
// count as a network type, and neither must the empty type of a path without a mount.
TEST(MountTable, TypesReachedOverANetwork) {
    for (const char* type : {"fuse.sshfs", "fuse", "fuseblk", "nfs", "nfs4", "cifs", "smb3", "9p", "ceph"})
        EXPECT_TRUE(plat::posix::NetworkMountType(type)) << type;
    for (const char* type : {"ext4", "xfs", "btrfs", "tmpfs", "overlay", "proc", "fusectl", ""})
        EXPECT_FALSE(plat::posix::NetworkMountType(type)) << type;
}

}  // namespace

namespace {

TEST(MountTable, TheOptionsOfTheMountAndOfItsFileSystemComeWithTheType) {
    const plat::posix::Mount share = plat::posix::MountIn(kTable, "/srv/data/share/f");
    EXPECT_EQ(share.type, "fuse.sshfs");
    // The first four options come from the field after the mount point, the last two from the end
    // of the row. They are joined as they are, so "rw" appears twice.
    EXPECT_EQ(share.options, "rw,nosuid,nodev,relatime,rw,user_id=0");
    EXPECT_EQ(plat::posix::MountIn(kTable, "/mnt/my disk").options, "rw,rw");
    EXPECT_EQ(plat::posix::MountIn("", "/x").options, "");
}

}  // namespace
