#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/conditions.h"
#include "twinfold/command/driver.h"

namespace {

struct SplitCase {
    std::string path, dir, name;
};

void ExpectSplits(const std::vector<SplitCase>& cases) {
    for (const auto& c : cases) {
        const PathSplit s = SplitPath(c.path);
        EXPECT_EQ(s.Dir, c.dir) << c.path;
        EXPECT_EQ(s.Name, c.name) << c.path;
    }
}

TEST(SplitPath, CutsAfterTheLastSeparatorKeepingDotsInTheDirectory) {
    ExpectSplits({
        {"src/*.txt", "src/", "*.txt"},
        {"a/b/c.d", "a/b/", "c.d"},
        {"name.ext", "", "name.ext"},
        {"src/", "src/", ""},
        {"src", "", "src"},
        {"/", "/", ""},
        {"src/..", "src/..", ""},
        {"..", "..", ""},
        {".", ".", ""},
        {"a/.hidden", "a/", ".hidden"},
        {"", "", ""},
    });
}

TEST(SplitPath, TakesDrivesAndBackslashesWhereThePlatformHasThem) {
    if (!ts::HasDrives()) {
        ExpectSplits({{"a\\b", "", "a\\b"}, {"C:x", "", "C:x"}});
        return;
    }
    ExpectSplits({
        {"a\\b", "a\\", "b"},
        {"C:x.txt", "C:", "x.txt"},
        {"C:.", "C:.", ""},
        {"C:\\", "C:\\", ""},
        {"C:\\d/e\\*.*", "C:\\d/e\\", "*.*"},
    });
}

TEST(CompleteDriveOnly, AppendsAPeriodToABareDriveOnly) {
    const bool drives = ts::HasDrives();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"C:", drives ? "C:." : "C:"},
        {"c:", drives ? "c:." : "c:"},
        {"C:\\", "C:\\"},
        {"C:x", "C:x"},
        {"ab", "ab"},
        {":", ":"},
        {"", ""},
    };
    for (const auto& [in, want] : cases) {
        std::string t = in;
        CompleteDriveOnly(t);
        EXPECT_EQ(t, want) << in;
    }
}

}  // namespace
