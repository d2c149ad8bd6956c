// Win32 only: tests that make a copy fail at its last step through a target held open by another handle.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/dir_search.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "tests/support/fixture.h"

namespace {

TEST(CopyOneFile, AFailedReplaceLeavesTheTargetAsItWasAndNoTemporaryFile) {
    ts::TempDir dir;
    ts::WriteFile(dir / "big.bin", std::string(3 << 20, 'b'));
    const std::string target = dir / "dst/big.bin";
    ts::WriteFile(target, "old");
    const std::string tree = ts::DumpTree(dir.Path());
    // Open without delete sharing, the target cannot be replaced once the
    // data has been copied.
    HANDLE h = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    plat::DirSearch search(target);
    plat::DirEntry listed;
    ASSERT_TRUE(search.Next(listed));
    EXPECT_FALSE(plat::CopyOneFile(dir / "big.bin", target, plat::ListedFile{listed.size, listed.lastWrite}));
    EXPECT_NE(plat::LastError(), 0u);
    CloseHandle(h);
    EXPECT_EQ(ts::DumpTree(dir.Path()), tree);
}

}  // namespace
