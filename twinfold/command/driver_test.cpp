/*
 * Checks the path texts from which a top-level pair is built: side 1 split into directory and
 * mask, side 2 completed with side 1's last name, and a bare drive completed. The path style is
 * passed as an argument, so both Windows and POSIX rules are tested on whichever system runs the
 * tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "twinfold/command/driver.h"
#include "twinfold/lists/list_paths.h"

namespace {

using plat::PathStyle;

struct SplitCase {
    std::string path, dir, name;
    PathStyle style = PathStyle::Posix;
};

TEST(SplitMaskPath, CutsSideOneAfterTheLastSeparatorKeepingDotsInTheDirectory) {
    const PathStyle W = PathStyle::Windows;
    // A last part of "." or ".." belongs to the directory and leaves the mask empty, while
    // ".hidden" is a mask. The backslash and the drive's colon cut only in Windows style: "C:x" is
    // a plain name under POSIX.
    const std::vector<SplitCase> cases = {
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
        {"a\\b", "", "a\\b"},
        {"C:x", "", "C:x"},
        {"a\\b", "a\\", "b", W},
        {"C:x.txt", "C:", "x.txt", W},
        {"C:.", "C:.", "", W},
        {"C:\\", "C:\\", "", W},
        {"C:\\d/e\\*.*", "C:\\d/e\\", "*.*", W},
    };
    for (const auto& c : cases) {
        const MaskPath s = SplitMaskPath(c.path, c.style);
        EXPECT_EQ(s.Directory, c.dir) << c.path;
        EXPECT_EQ(s.Mask, c.name) << c.path;
    }
}

TEST(CompleteSide2, NamesADirectoryWhenSideOneIsOneExistingOrNot) {
    struct Case {
        std::string t2, name;
        bool isDir;
        std::string want;
        PathStyle style = PathStyle::Posix;
    };
    // The separator is added without a look at how side 2 ends, hence "Backup//Data/". With an
    // empty name the closing separator is left out, so "Backup" gives "Backup/" and not two.
    const std::vector<Case> cases = {
        {"Backup", "Data", true, "Backup/Data/"},
        {"Backup/", "Data", true, "Backup//Data/"},
        {"Backup", "", true, "Backup/"},
        {"Backup", "*.txt", false, "Backup/*.txt"},
        {"", "Data", true, "Data/"},
        {"", "*.txt", false, "*.txt"},
        {"E:\\Backup", "Data", true, "E:\\Backup\\Data\\", PathStyle::Windows},
        {"E:.", "*.txt", false, "E:.\\*.txt", PathStyle::Windows},
    };
    for (const auto& c : cases) EXPECT_EQ(CompleteSide2(c.t2, c.name, c.isDir, c.style), c.want) << c.t2;
}

TEST(CompleteDriveOnly, AppendsAPeriodToABareDriveOnly) {
    for (const bool drives : {false, true}) {
        // Both conditions are probed: "ab" has the right length but no drive, "C:x" a drive but
        // three characters. In POSIX style even "C:" stays as it is.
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
            // The text is changed in place, so the constant case is copied first.
            std::string t = in;
            CompleteDriveOnly(t, drives ? PathStyle::Windows : PathStyle::Posix);
            EXPECT_EQ(t, want) << in;
        }
    }
}

}  // namespace
