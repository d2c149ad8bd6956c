#include "platform/result.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/file_system.h"
#include "tests/support/fixture.h"

namespace {

// What a caller asks between a failure and its report (whether the target's
// directory is there, what a name is now) leaves the failure's error alone.
TEST(Result, AFailuresErrorOutlivesTheCallsMadeAfterIt) {
    ts::TempDir dir;
    ts::WriteFile(dir / "a.txt", "a");
    const std::string tree = ts::DumpTree(dir.Path());
    const plat::Result copied = plat::CopyOneFile(dir / "missing.txt", dir / "b.txt", std::nullopt);
    const plat::Result moved = plat::MoveOneFile(dir / "a.txt", dir / "nodir/a.txt", std::nullopt);
    EXPECT_FALSE(plat::GetAttributes(dir / "gone.txt"));
    plat::File file;
    const plat::Result opened = file.Open(dir / "a.txt", plat::File::Mode::Read);
    EXPECT_TRUE(opened);
    EXPECT_EQ(opened.Error(), 0u);
    EXPECT_EQ(copied.Error(), plat::err::FileNotFound);
    EXPECT_EQ(moved.Error(), plat::err::PathNotFound);
    EXPECT_EQ(ts::DumpTree(dir.Path()), tree);
}

// A worker's failed copy is reported on the run's thread, whose own last
// error is another one.
TEST(Result, AFailureOnOneThreadIsToldOnAnother) {
    ts::TempDir dir;
    ts::WriteFile(dir / "ro.txt", "keep");
    ts::SetReadOnly(dir / "ro.txt", true);
    std::optional<plat::Result> erased;
    std::thread worker([&] { erased = plat::EraseFile(dir / "ro.txt"); });
    worker.join();
    EXPECT_EQ(plat::MakeDir(dir / "nodir/sub").Error(), plat::err::PathNotFound);
    ASSERT_TRUE(erased);
    EXPECT_FALSE(*erased);
    EXPECT_EQ(erased->Error(), plat::err::AccessDenied);
    EXPECT_EQ(ts::ReadFile(dir / "ro.txt"), "keep");
    ts::SetReadOnly(dir / "ro.txt", false);
}

}  // namespace
