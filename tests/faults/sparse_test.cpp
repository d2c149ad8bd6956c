// A sparse file (a disk image: 1 GiB of which a few bytes were ever written)
// copied into a file system far smaller than its size: the copy keeps the
// holes, so it fits, and has every byte of its source.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/faults/fault_runner.h"
#include "tests/faults/trees.h"
#include "tests/support/conditions.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"
#include "tests/support/unusual_trees.h"

namespace {

constexpr unsigned long long GiB = 1ull << 30, MiB = 1ull << 20;

using ft::Lines;

void Put(const std::string& path, unsigned long long at, const std::string& data) {
    std::fstream f(ts::FsPath(path), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(data.data(), static_cast<std::streamsize>(data.size()));
}

TEST(SparseFiles, ASparseImageIsCopiedIntoAFileSystemSmallerThanItsSize) {
    if (!ts::CanMountSmallFileSystem()) GTEST_SKIP() << "no small file system can be mounted here";
    ts::TempDir d;
    ts::WriteFile(d / "src/disk.img", "boot");
    std::filesystem::resize_file(ts::FsPath(d / "src/disk.img"), GiB);
    Put(d / "src/disk.img", 300 * MiB, "middle");
    Put(d / "src/disk.img", GiB - 4, "tail");
    ts::MakeDirs(d / "tgt");
    const ts::SmallFileSystem small(d / "tgt", 16 * MiB);

    ts::RunResult r = ts::Run(ts::ProgramPath("TWINFOLD_EXE"), {"src/", "tgt", "Update2"}, d.Path());
    EXPECT_EQ(r.output, Lines({"Copying src/disk.img to tgt/disk.img"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(std::filesystem::file_size(ts::FsPath(d / "tgt/disk.img")), GiB);
    EXPECT_TRUE(ft::SameContents(d / "src/disk.img", d / "tgt/disk.img"));
    EXPECT_EQ(ft::TemporaryFilesUnder(d / "tgt"), std::vector<std::string>{});

    // The copy kept its source's time: nothing is left to do.
    r = ts::Run(ts::ProgramPath("TWINFOLD_EXE"), {"src/", "tgt", "Update2"}, d.Path());
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exitCode, 0);
}

}  // namespace
