/*
 * Runs File and ReplaceFileContents against real files in a temporary directory. The first test
 * takes one File object through several rounds of open, use and close, so the later steps depend
 * on what the earlier ones left on disk. The failure tests check the error number and that the
 * failed call left nothing new behind.
 */
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/error.h"
#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;

// Stops at 0 and at -1 alike, so a failed read shows up only as text that is too short in the
// caller's comparison.
std::string ReadAll(plat::File& f) {
    std::string text;
    char buf[3];  // small, so reading takes several calls
    for (long long n; (n = f.Read(buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    return text;
}

TEST(File, WritesAppendsAndReadsRawBytes) {
    ts::TempDir dir;
    const std::string path = dir / "f.bin";
    plat::File f;
    ASSERT_TRUE(f.Open(path, plat::File::Mode::Create));
    ASSERT_TRUE(f.Write("a\r\nb\n", 5));
    ASSERT_TRUE(f.Close());
    ASSERT_TRUE(f.Open(path, plat::File::Mode::Append));
    // The literal is in two pieces because c is a hex digit and would otherwise join the escape;
    // the two bytes are 0x1A and c.
    ASSERT_TRUE(f.Write("\x1A" "c", 2));
    ASSERT_TRUE(f.Close());
    ASSERT_TRUE(f.Open(path, plat::File::Mode::Read));
    EXPECT_EQ(ReadAll(f), std::string("a\r\nb\n\x1A" "c"));
    EXPECT_EQ(f.Read(nullptr, 0), 0);
    EXPECT_TRUE(f.Close());
    // Create on the existing seven bytes must empty the file even when nothing is written.
    ASSERT_TRUE(f.Open(path, plat::File::Mode::Create));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(ts::ReadFile(path), "");
}

TEST(File, OpenFailuresGiveTheWindowsErrorNumbers) {
    ts::TempDir dir;
    ts::MakeDirs(dir / "sub");
    struct Case {
        std::string path;
        plat::File::Mode mode;
        unsigned error;
    };
    const Case cases[] = {
        {dir / "missing.txt", plat::File::Mode::Read, plat::err::FileNotFound},
        {dir / "missing.txt", plat::File::Mode::Append, plat::err::FileNotFound},
        {dir / "nodir/missing.txt", plat::File::Mode::Read, plat::err::PathNotFound},
        {dir / "nodir/new.txt", plat::File::Mode::Create, plat::err::PathNotFound},
        {dir / "sub", plat::File::Mode::Read, plat::err::AccessDenied},
        {dir / "sub", plat::File::Mode::Create, plat::err::AccessDenied},
    };
    for (const Case& c : cases) {
        plat::File f;
        EXPECT_EQ(f.Open(c.path, c.mode).Error(), c.error) << c.path;
        EXPECT_FALSE(f.IsOpen());
    }
    // Append needs an existing file, so its failed open must not have made one.
    EXPECT_FALSE(ts::Exists(dir / "missing.txt"));
}

TEST(ReplaceFileContents, WritesTheWholeTextAndLeavesNoTemporaryFile) {
    ts::TempDir dir;
    ts::WriteFile(dir / "state.dat", "a much longer previous content\r\n");
    ASSERT_TRUE(plat::ReplaceFileContents(dir / "state.dat", "7\r\n"));
    ASSERT_TRUE(plat::ReplaceFileContents(dir / "new.dat", "1\r\n"));
    EXPECT_EQ(ts::ReadFile(dir / "state.dat"), "7\r\n");
    EXPECT_EQ(ts::ReadFile(dir / "new.dat"), "1\r\n");
    // The two entries are the two targets; a temporary file left over would be counted as a third.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

TEST(ReplaceFileContents, LeavesAReadOnlyFileAndAMissingDirectoryAlone) {
    ts::TempDir dir;
    ts::WriteFile(dir / "ro.dat", "old");
    ts::SetReadOnly(dir / "ro.dat", true);
    // Taken after the setup, so one snapshot serves both failures.
    const std::string tree = ts::DumpTree(dir.Path());
    EXPECT_FALSE(plat::ReplaceFileContents(dir / "ro.dat", "new"));
    EXPECT_EQ(plat::LastError(), plat::err::AccessDenied);
    EXPECT_FALSE(plat::ReplaceFileContents(dir / "nodir/x.dat", "new"));
    EXPECT_EQ(plat::LastError(), plat::err::PathNotFound);
    EXPECT_EQ(ts::DumpTree(dir.Path()), tree);
}

}  // namespace
