// POSIX only: files opened by name in a held directory come from the
// directory that was held, wherever it has gone since, and from below
// PATH_MAX as from anywhere.
#include "platform/open_directory.h"

#include <limits.h>
#include <stdio.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/file_system.h"
#include "tests/support/fixture.h"
#include "tests/support/unusual_trees.h"

namespace {

// A single read of at most 64 bytes, enough for the short texts here. A failed read and an empty
// file both give an empty string, so expecting a text also checks that the read worked.
std::string ReadAll(plat::File& f) {
    char buf[64];
    const long long n = f.Read(buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

TEST(HeldDirectory, OpensItsFilesWhereverTheDirectoryWentAndReportsTheErrorsOfAnOpen) {
    ts::TempDir dir;
    ts::WriteFile(dir / "d/f.txt", "held");
    const auto held = plat::HoldDirectory(dir.Path() + "/d/");
    ASSERT_TRUE(held);
    // From here on the held directory is named "e", and the next line puts a different "d" with
    // its own f.txt at the old path. The two texts tell which directory an open really went to.
    ASSERT_EQ(rename((dir / "d").c_str(), (dir / "e").c_str()), 0);
    ts::WriteFile(dir / "d/f.txt", "new one");
    plat::File f;
    // The path passed along now names the new file, so reading "held" shows that the name was
    // looked up in the held directory.
    ASSERT_TRUE(f.OpenIn(held.get(), "f.txt", dir / "d/f.txt", plat::File::Mode::ReadListed));
    EXPECT_EQ(ReadAll(f), "held");
    plat::File missing;
    // The directory is there and only the file is missing, hence 2 (file not found) and not 3
    // (path not found).
    EXPECT_EQ(missing.OpenIn(held.get(), "g.txt", dir / "e/g.txt", plat::File::Mode::ReadListed).Error(), 2u);
    plat::File byPath;
    // Without a held directory the path alone decides, and it leads to the new "d".
    ASSERT_TRUE(byPath.OpenIn(nullptr, "f.txt", dir / "d/f.txt", plat::File::Mode::ReadListed));
    EXPECT_EQ(ReadAll(byPath), "new one");
    EXPECT_FALSE(plat::HoldDirectory(dir / "none/"));
}

// A copy between two held directories writes into the one held, and leaves
// no temporary there, wherever the directories went since.
TEST(HeldDirectory, ACopyGoesFromTheHeldSourceToTheHeldTarget) {
    ts::TempDir dir;
    ts::WriteFile(dir / "a/f.txt", "from a");
    ts::WriteFile(dir / "b/keep.txt", "kept");
    const auto from = plat::HoldDirectory(dir / "a/");
    const auto to = plat::HoldDirectory(dir / "b/");
    ASSERT_TRUE(from && to);
    // The target is held before it is renamed, and a new "b" takes its old path. A copy that went
    // by path would land there, which the checks on "c" and "b" below would show.
    ASSERT_EQ(rename((dir / "b").c_str(), (dir / "c").c_str()), 0);
    ts::WriteFile(dir / "b/other.txt", "another b");
    ASSERT_TRUE(plat::CopyOneFileAt(plat::FileAt{from.get(), "f.txt", dir / "a/f.txt"},
                                    plat::FileAt{to.get(), "f.txt", dir / "b/f.txt"}, std::nullopt));
    EXPECT_EQ(ts::ReadFile(dir / "c/f.txt"), "from a");
    EXPECT_FALSE(ts::Exists(dir / "b/f.txt"));
    // The whole listing is compared, so a leftover temporary under any name fails the test. It is
    // sorted because directory_iterator gives no fixed order.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir / "c")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"f.txt", "keep.txt"}));
    // A file the copy was not told of is not replaced.
    EXPECT_FALSE(plat::CopyOneFileAt(plat::FileAt{from.get(), "f.txt", dir / "a/f.txt"},
                                     plat::FileAt{to.get(), "keep.txt", dir / "b/keep.txt"}, std::nullopt));
    EXPECT_EQ(ts::ReadFile(dir / "c/keep.txt"), "kept");
}

TEST(HeldDirectory, HoldsADirectoryBelowPathMax) {
    ts::TempDir dir;
    const std::string name(200, 'd');
    // Each level adds 201 characters, a slash and the name. With a PATH_MAX of 4096 this gives
    // 4396 / 201 + 1 = 22 levels, or 4422 characters, past the limit even without the root.
    const int levels = (PATH_MAX + 300) / 201 + 1;
    ts::MakeDeepTree(dir.Path(), name, levels, "deep");
    std::string path = dir.Path();
    for (int i = 0; i < levels; ++i) path += "/" + name;
    const auto held = plat::HoldDirectory(path + "/");
    ASSERT_TRUE(held);
    plat::File f;
    ASSERT_TRUE(f.OpenIn(held.get(), "leaf.txt", path + "/leaf.txt", plat::File::Mode::Read));
    EXPECT_EQ(ReadAll(f), "deep");
}

}  // namespace
