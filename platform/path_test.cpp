#include "platform/path.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/conditions.h"

namespace {

using plat::PathStyle;
constexpr auto npos = std::string_view::npos;

struct PathCase {
    const char* text;
    PathStyle style;
    std::size_t drive;
    std::size_t lastSeparator;
};

const PathCase kCases[] = {
    {"C:\\dir\\file.txt", PathStyle::Windows, 2, 6},
    {"C:file.txt", PathStyle::Windows, 2, npos},
    {"c:", PathStyle::Windows, 2, npos},
    {"C:/dir/sub\\x", PathStyle::Windows, 2, 10},
    {"dir/sub\\", PathStyle::Windows, 0, 7},
    {"\\\\server\\share", PathStyle::Windows, 0, 8},
    {":x", PathStyle::Windows, 0, npos},
    {"C", PathStyle::Windows, 0, npos},
    {"", PathStyle::Windows, 0, npos},
    {"C:\\dir\\file.txt", PathStyle::Posix, 0, npos},
    {"C:/dir/file", PathStyle::Posix, 0, 6},
    {"/usr/lib\\x", PathStyle::Posix, 0, 4},
    {"a\\b", PathStyle::Posix, 0, npos},
    {"/", PathStyle::Posix, 0, 0},
    {"", PathStyle::Posix, 0, npos},
};

TEST(PathSyntax, DrivePrefixAndLastSeparatorFollowTheStyle) {
    for (const PathCase& c : kCases) {
        SCOPED_TRACE(std::string(c.text) + (c.style == PathStyle::Windows ? " (Windows)" : " (POSIX)"));
        EXPECT_EQ(plat::DrivePrefixLength(c.text, c.style), c.drive);
        EXPECT_EQ(plat::LastSeparator(c.text, c.style), c.lastSeparator);
    }
}

TEST(PathSyntax, WindowsSeparatesAtBothSlashesAndWritesBackslash) {
    EXPECT_EQ(plat::Separator(PathStyle::Windows), '\\');
    EXPECT_TRUE(plat::IsSeparator('\\', PathStyle::Windows));
    EXPECT_TRUE(plat::IsSeparator('/', PathStyle::Windows));
    EXPECT_FALSE(plat::IsSeparator(':', PathStyle::Windows));
}

TEST(PathSyntax, PosixSeparatesAtSlashOnly) {
    EXPECT_EQ(plat::Separator(PathStyle::Posix), '/');
    EXPECT_TRUE(plat::IsSeparator('/', PathStyle::Posix));
    EXPECT_FALSE(plat::IsSeparator('\\', PathStyle::Posix));
}

TEST(PathSyntax, NativeStyleIsTheBuildsOwn) {
    const PathStyle expected = ts::IsWindowsBuild() ? PathStyle::Windows : PathStyle::Posix;
    EXPECT_EQ(plat::Resolve(PathStyle::Native), expected);
    EXPECT_EQ(plat::Separator(), plat::Separator(expected));
    EXPECT_EQ(plat::IsSeparator('\\'), ts::IsWindowsBuild());
    EXPECT_EQ(plat::DrivePrefixLength("C:x"), ts::HasDrives() ? 2u : 0u);
}

}  // namespace
