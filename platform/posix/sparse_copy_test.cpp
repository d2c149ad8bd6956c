// POSIX only: a copy of a file with holes leaves its holes holes (the copy
// takes no more blocks than its source) and has every byte of it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tests/support/fixture.h"

namespace {

struct Region {
    off_t at;
    std::string data;
};

// A file of the given size that holds only the regions; the rest are holes
// where the file system makes them.
void MakeSparse(const std::string& path, off_t size, const std::vector<Region>& regions) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    for (const Region& r : regions)
        ASSERT_EQ(pwrite(fd, r.data.data(), r.data.size(), r.at), static_cast<ssize_t>(r.data.size()));
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

off_t BlocksOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_blocks : -1;
}

TEST(SparseCopy, HolesStayHolesAndEveryByteIsCopied) {
    constexpr off_t MiB = 1 << 20;
    const struct {
        const char* what;
        off_t size;
        std::vector<Region> regions;
    } cases[] = {
        {"a hole at the start, data at the end", 8 * MiB, {{8 * MiB - 5, "tail!"}}},
        {"data, holes between, a hole at the end",
         64 * MiB,
         {{0, std::string(4096, 'A')}, {MiB + 7, std::string(100, 'B')}, {3 * MiB, std::string(5000, 'C')},
          {40 * MiB + 1, "d"}}},
        {"nothing but a hole", 16 * MiB, {}},
        {"no hole at all", 3 * 4096, {{0, std::string(3 * 4096, 'x')}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ts::TempDir dir;
        MakeSparse(dir / "src.img", c.size, c.regions);
        const off_t sourceBlocks = BlocksOf(dir / "src.img");
        if (c.size > MiB && sourceBlocks * 512 >= c.size) GTEST_SKIP() << "this file system makes no holes";
        ASSERT_TRUE(plat::CopyOneFile(dir / "src.img", dir / "copy.img", std::nullopt));
        EXPECT_EQ(ts::ReadFile(dir / "copy.img"), ts::ReadFile(dir / "src.img"));
        // A block or two more where a region ends part-way into one.
        EXPECT_LE(BlocksOf(dir / "copy.img"), sourceBlocks + 16);
    }
}

}  // namespace
