// POSIX only: paths longer than PATH_MAX reached through ReachPath, the tree
// built and checked with the *at calls themselves.
#include "platform/posix/at_path.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/error.h"
#include "tests/support/fixture.h"

namespace {

const std::string kName(200, 'd');

// Makes root/kName/kName/... deep enough that the path passes PATH_MAX, and
// a file "leaf.txt" at the bottom; answers the path of that file.
std::string MakeDeepTree(const std::string& root) {
    int dir = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    std::string path = root;
    while (path.size() < PATH_MAX + 300) {
        EXPECT_EQ(mkdirat(dir, kName.c_str(), 0777), 0);
        const int next = openat(dir, kName.c_str(), O_RDONLY | O_DIRECTORY);
        close(dir);
        dir = next;
        path += "/" + kName;
    }
    const int file = openat(dir, "leaf.txt", O_WRONLY | O_CREAT, 0666);
    EXPECT_EQ(write(file, "deep", 4), 4);
    close(file);
    close(dir);
    return path + "/leaf.txt";
}

TEST(ReachPath, HandsAShortPathOverWhole) {
    const auto at = plat::posix::ReachPath("some/short/path");
    ASSERT_TRUE(at);
    EXPECT_EQ(at->Dir(), AT_FDCWD);
    EXPECT_EQ(at->leaf, "some/short/path");
}

TEST(ReachPath, ReachesAFileBelowPathMaxFromItsParent) {
    ts::TempDir dir;
    const std::string deep = MakeDeepTree(dir.Path());
    struct stat st;
    ASSERT_NE(stat(deep.c_str(), &st), 0);  // the system alone cannot
    const auto at = plat::posix::ReachPath(deep);
    ASSERT_TRUE(at);
    EXPECT_NE(at->Dir(), AT_FDCWD);
    EXPECT_EQ(at->leaf, "leaf.txt");
    ASSERT_EQ(fstatat(at->Dir(), at->leaf.c_str(), &st, 0), 0);
    EXPECT_EQ(st.st_size, 4);
    // A trailing separator names the same last component.
    const auto parent = plat::posix::ReachPath(deep.substr(0, deep.size() - 8));
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->leaf, kName);
    EXPECT_EQ(unlinkat(at->Dir(), at->leaf.c_str(), 0), 0);
}

TEST(ReachPath, TellsAMissingDirectoryOnTheWayFromAMissingLeaf) {
    ts::TempDir dir;
    const std::string deep = MakeDeepTree(dir.Path());
    const std::string base = deep.substr(0, deep.size() - 8);
    EXPECT_FALSE(plat::posix::ReachPath(base + "nodir/" + kName + "/x.txt"));
    EXPECT_EQ(plat::LastError(), plat::err::PathNotFound);
    const std::string missing = base + "missing.txt";
    const auto at = plat::posix::ReachPath(missing);
    ASSERT_TRUE(at);
    struct stat st;
    ASSERT_NE(fstatat(at->Dir(), at->leaf.c_str(), &st, 0), 0);
    plat::posix::CaptureErrnoAt(*at, missing);
    EXPECT_EQ(plat::LastError(), plat::err::FileNotFound);
}

TEST(ReachPath, RefusesANameLongerThanTheSystemAllows) {
    EXPECT_FALSE(plat::posix::ReachPath(std::string(PATH_MAX + 10, 'n')));
    EXPECT_EQ(plat::LastError(), plat::err::FilenameTooLong);
}

}  // namespace
