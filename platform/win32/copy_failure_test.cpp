// Win32 only (CreateFileW, GetShortPathNameW): tests that make a copy fail at its last step through a target held open by another handle.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dir_search.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/win32/wide.h"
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
    HANDLE h = CreateFileW(plat::win32::SystemPath(target).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    plat::DirSearch search(target);
    plat::DirEntry listed;
    ASSERT_TRUE(search.Next(listed));
    EXPECT_FALSE(plat::CopyOneFile(dir / "big.bin", target, plat::ListedFile{listed.size, listed.lastWrite}));
    EXPECT_NE(plat::LastError(), 0u);
    CloseHandle(h);
    EXPECT_EQ(ts::DumpTree(dir.Path()), tree);
}

// Every other name that leads to an existing file counts as taken: a new
// target is never written through it.
TEST(CopyOneFile, ANewTargetIsNotWrittenThroughAnotherNameOfAFile) {
    ts::TempDir dir;
    ts::WriteFile(dir / "src.txt", "new");
    ts::WriteFile(dir / "dst/longfilename.txt", "long-named");
    ts::WriteFile(dir / "dst/hidden.txt", "hidden");
    ts::SetHidden(dir / "dst/hidden.txt");
    std::vector<std::string> names = {"LONGFILENAME.TXT", "LongFileName.txt", "hidden.txt"};
    wchar_t shortPath[MAX_PATH];
    const std::wstring longPath = plat::win32::WideFromUtf8(dir / "dst/longfilename.txt");
    const DWORD n = GetShortPathNameW(longPath.c_str(), shortPath, MAX_PATH);
    if (n > 0 && n < MAX_PATH && std::wstring(shortPath) != longPath) {
        const std::string s = plat::win32::Utf8FromWide(shortPath);
        names.push_back(s.substr(s.find_last_of("\\/") + 1));
    }
    const std::string tree = ts::DumpTree(dir.Path());
    for (const auto& name : names) {
        EXPECT_EQ(plat::CopyOneFile(dir / "src.txt", dir / ("dst/" + name), std::nullopt).Error(), plat::err::FileExists) << name;
        EXPECT_EQ(plat::MoveOneFile(dir / "src.txt", dir / ("dst/" + name), std::nullopt).Error(), plat::err::FileExists) << name;
        EXPECT_EQ(ts::DumpTree(dir.Path()), tree) << name;
    }
    EXPECT_GE(names.size(), 4u) << "no short name was generated";
}

}  // namespace
