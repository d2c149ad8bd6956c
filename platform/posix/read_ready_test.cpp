// POSIX only: a regular file opened without waiting reads as any other, and
// keeps O_NONBLOCK only on a disk's own file system.
#include "platform/posix/read_ready.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fixture.h"

namespace {

int OpenWithoutWaiting(const std::string& path) { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

bool NonBlocking(int fd) { return (fcntl(fd, F_GETFL) & O_NONBLOCK) != 0; }

std::string ReadAll(int fd) {
    std::string all;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) all.append(buf, static_cast<std::size_t>(n));
    return n == 0 ? all : "read failed";
}

// A disk file first, then one of /proc on the same thread: the answer for
// one device must not be taken for another.
TEST(ReadyToRead, ReadsAFileWholeAndClearsTheFlagWhereTheFileSystemMayHandItOn) {
    ts::TempDir dir;
    const std::string text(10000, 'x');
    ts::WriteFile(dir / "f.txt", text);
    const int disk = OpenWithoutWaiting(dir / "f.txt");
    ASSERT_GE(disk, 0);
    struct stat st;
    ASSERT_EQ(fstat(disk, &st), 0);
    plat::posix::ReadyToRead(disk, st);
    EXPECT_EQ(ReadAll(disk), text);
    close(disk);

    const int proc = OpenWithoutWaiting("/proc/self/status");
    if (proc < 0) GTEST_SKIP() << "no /proc";
    ASSERT_EQ(fstat(proc, &st), 0);
    ASSERT_TRUE(NonBlocking(proc));
    plat::posix::ReadyToRead(proc, st);
    EXPECT_FALSE(NonBlocking(proc));
    EXPECT_NE(ReadAll(proc).find("Name:"), std::string::npos);
    close(proc);
}

}  // namespace
