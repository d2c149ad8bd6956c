// POSIX only: copies, moves and file reads at paths longer than PATH_MAX, the
// tree built with the *at calls since the system refuses such paths whole.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/file_io.h"
#include "platform/file_system.h"
#include "tests/support/fixture.h"
#include "tests/support/unusual_trees.h"

namespace {

// root/ddd.../ddd... until the path passes PATH_MAX; answers that directory.
std::string MakeDeepDirectory(const std::string& root) {
    const std::string name(200, 'd');
    const int levels = (PATH_MAX + 300) / 201 + 1;
    ts::MakeDeepTree(root, name, levels, "");
    std::string path = root;
    for (int i = 0; i < levels; ++i) path += "/" + name;
    return path + "/";
}

std::string ReadWhole(const std::string& path) {
    plat::File f;
    if (!f.Open(path, plat::File::Mode::Read)) return "<unreadable>";
    char buf[64];
    const long long n = f.Read(buf, sizeof buf);
    return n < 0 ? "<unreadable>" : std::string(buf, static_cast<std::size_t>(n));
}

TEST(LongPaths, CopyMoveAndReadReachFilesBelowPathMax) {
    ts::TempDir dir;
    ts::WriteFile(dir / "a.txt", "shallow");
    const std::string deep = MakeDeepDirectory(dir.Path());
    ASSERT_TRUE(plat::CopyOneFile(dir / "a.txt", deep + "a.txt", std::nullopt));
    EXPECT_EQ(ReadWhole(deep + "a.txt"), "shallow");
    ASSERT_TRUE(plat::MoveOneFile(deep + "a.txt", deep + "b.txt", std::nullopt));
    EXPECT_EQ(ReadWhole(deep + "b.txt"), "shallow");
    EXPECT_FALSE(plat::SameFile(deep + "b.txt", dir / "a.txt"));
    ASSERT_TRUE(plat::MoveOneFile(deep + "b.txt", dir / "back.txt", std::nullopt));
    EXPECT_EQ(ts::ReadFile(dir / "back.txt"), "shallow");
    EXPECT_EQ(ReadWhole(deep + "b.txt"), "<unreadable>");
}

}  // namespace
