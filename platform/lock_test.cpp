/*
 * Tests FileLock with several objects in one process, which must exclude one another just as
 * separate processes do. Each test locks a file in its own temporary directory.
 */
#include "platform/lock.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "tests/support/fixture.h"

namespace {

using std::chrono::milliseconds;

TEST(FileLock, IsCreatedWhenMissingAndLeftAsAnEmptyFile) {
    ts::TempDir dir;
    plat::FileLock lock;
    ASSERT_TRUE(lock.Acquire(dir / "run.lck", milliseconds(0)));
    EXPECT_TRUE(lock.IsHeld());
    // Released before the file is read, since a lock on Windows can bar other handles from the
    // contents.
    lock.Release();
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_EQ(ts::ReadFile(dir / "run.lck"), "");
}

TEST(FileLock, SecondHolderIsRefusedAfterItsWaitUntilTheFirstReleases) {
    ts::TempDir dir;
    const std::string path = dir / "run.lck";
    plat::FileLock first, second;
    ASSERT_TRUE(first.Acquire(path, milliseconds(0)));
    // Waits in the same thread that holds the first lock, so nothing can release it meanwhile and
    // the 200 ms must run out.
    EXPECT_FALSE(second.Acquire(path, milliseconds(200)));
    EXPECT_EQ(plat::LastError(), plat::LockNotGranted);
    EXPECT_FALSE(second.IsHeld());
    first.Release();
    EXPECT_TRUE(second.Acquire(path, milliseconds(0)));
    // The roles are now swapped, which shows that a released object can try again and that the
    // second one really holds the lock.
    EXPECT_FALSE(first.Acquire(path, milliseconds(0)));
}

TEST(FileLock, LockEndsWithItsObject) {
    ts::TempDir dir;
    const std::string path = dir / "run.lck";
    {
        // No Release() call: leaving the block has to free the lock, or the later Acquire with no
        // wait would fail.
        plat::FileLock scoped;
        ASSERT_TRUE(scoped.Acquire(path, milliseconds(0)));
    }
    plat::FileLock later;
    EXPECT_TRUE(later.Acquire(path, milliseconds(0)));
}

TEST(FileLock, ExistingFileKeepsItsContents) {
    ts::TempDir dir;
    // Acquire must open an existing file without emptying it.
    ts::WriteFile(dir / "run.lck", "kept");
    plat::FileLock lock;
    ASSERT_TRUE(lock.Acquire(dir / "run.lck", milliseconds(0)));
    lock.Release();
    EXPECT_EQ(ts::ReadFile(dir / "run.lck"), "kept");
}

TEST(FileLock, MissingDirectoryIsPathNotFound) {
    ts::TempDir dir;
    plat::FileLock lock;
    EXPECT_FALSE(lock.Acquire(dir / "no/run.lck", milliseconds(0)));
    EXPECT_EQ(plat::LastError(), plat::err::PathNotFound);
    EXPECT_FALSE(ts::Exists(dir / "no"));
}

}  // namespace
