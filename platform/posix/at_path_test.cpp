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
#include "tests/support/unusual_trees.h"

namespace {

const std::string kName(200, 'd');

// Levels of kName that take a path past PATH_MAX.
constexpr int kLevels = (PATH_MAX + 300) / 201 + 1;

// root/kName/kName/... with "leaf.txt" (4 bytes) at the bottom; answers the
// path of that file.
std::string MakeDeepTree(const std::string& root) {
    ts::MakeDeepTree(root, kName, kLevels, "deep");
    std::string path = root;
    for (int i = 0; i < kLevels; ++i) path += "/" + kName;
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
