/*
 * Checks the path rules on fixed texts, without touching the disk. Each call names its style, so
 * the Windows and the POSIX answers are both tested whatever the host. The larger tests walk a
 * table of inputs and expected texts and add the input to a failure's message; the shorter ones
 * state single expectations.
 */
#include "twinfold/lists/list_paths.h"

#include <gtest/gtest.h>

namespace {

using plat::PathStyle;

struct SplitCase {
    PathStyle style;
    const char* element;
    const char* directory;
    const char* mask;
};

TEST(SplitMaskPath, SplitsDriveAndDirectoryFromTheLastComponent) {
    // Some texts stand under both styles to show what the style changes: "C:*.txt" is cut after
    // the colon, at 2, on Windows but is a plain mask on POSIX, where the backslash in "a\b*" is
    // an ordinary character too. A share with nothing behind it is all directory, and so is a path
    // ending in "." or "..", which leaves the mask empty.
    const SplitCase cases[] = {
        {PathStyle::Windows, "C:\\dir\\*.txt", "C:\\dir\\", "*.txt"},
        {PathStyle::Windows, "C:/dir/a.b", "C:/dir/", "a.b"},
        {PathStyle::Windows, "C:*.txt", "C:", "*.txt"},
        {PathStyle::Windows, "*.txt", "", "*.txt"},
        {PathStyle::Windows, "d\\sub\\..", "d\\sub\\..", ""},
        {PathStyle::Windows, "d\\.", "d\\.", ""},
        {PathStyle::Windows, "", "", ""},
        {PathStyle::Windows, "\\\\srv\\share\\d\\*.txt", "\\\\srv\\share\\d\\", "*.txt"},
        {PathStyle::Windows, "\\\\srv\\share\\*.txt", "\\\\srv\\share\\", "*.txt"},
        {PathStyle::Windows, "\\\\srv\\share", "\\\\srv\\share", ""},
        {PathStyle::Windows, "//srv/share", "//srv/share", ""},
        {PathStyle::Posix, "/x/y/*.txt", "/x/y/", "*.txt"},
        {PathStyle::Posix, "C:*.txt", "", "C:*.txt"},
        {PathStyle::Posix, "a\\b*", "", "a\\b*"},
        {PathStyle::Posix, "/*", "/", "*"},
        {PathStyle::Posix, "..", "..", ""},
    };
    for (const auto& c : cases) {
        const MaskPath split = SplitMaskPath(c.element, c.style);
        EXPECT_EQ(split.Directory, c.directory) << c.element;
        EXPECT_EQ(split.Mask, c.mask) << c.element;
    }
}

struct DirCase {
    PathStyle style;
    const char* dir;
    const char* kept;     // as the list keeps it
    const char* pattern;  // the search for every entry
};

TEST(DirectoryText, SeparatorAppendedUnlessAlreadySeparated) {
    // A separator already there is kept as written, so "C:\d/" does not get a second one. "C:"
    // stays bare, because "C:\" would mean the root instead of the drive's current directory,
    // while on POSIX "a:" is an ordinary name and gets its "/".
    const DirCase cases[] = {
        {PathStyle::Windows, "C:\\d", "C:\\d\\", "C:\\d\\*.*"},
        {PathStyle::Windows, "C:\\d\\", "C:\\d\\", "C:\\d\\*.*"},
        {PathStyle::Windows, "C:\\d/", "C:\\d/", "C:\\d/*.*"},
        {PathStyle::Windows, "C:", "C:", "C:*.*"},
        {PathStyle::Windows, "C:\\", "C:\\", "C:\\*.*"},
        {PathStyle::Windows, "", "", "*.*"},
        {PathStyle::Windows, "\\\\srv\\share", "\\\\srv\\share\\", "\\\\srv\\share\\*.*"},
        {PathStyle::Windows, "\\\\srv\\share\\d", "\\\\srv\\share\\d\\", "\\\\srv\\share\\d\\*.*"},
        {PathStyle::Posix, "/t/d", "/t/d/", "/t/d/*.*"},
        {PathStyle::Posix, "/t/d/", "/t/d/", "/t/d/*.*"},
        {PathStyle::Posix, "a:", "a:/", "a:/*.*"},
        {PathStyle::Posix, "a\\", "a\\/", "a\\/*.*"},
        {PathStyle::Posix, "/", "/", "/*.*"},
        {PathStyle::Posix, "", "", "*.*"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithSeparator(c.dir, c.style), c.kept) << c.dir;
        EXPECT_EQ(SearchAllPattern(c.dir, c.style), c.pattern) << c.dir;
    }
}

TEST(DirectoryText, CaseMattersOnPosixOnly) {
    EXPECT_TRUE(SameDirectoryText("C:\\Data\\", "c:\\DATA\\", PathStyle::Windows));
    EXPECT_FALSE(SameDirectoryText("C:\\Data\\", "C:\\Dat\\", PathStyle::Windows));
    EXPECT_FALSE(SameDirectoryText("/x/A/", "/x/a/", PathStyle::Posix));
    EXPECT_TRUE(SameDirectoryText("/x/A/", "/x/A/", PathStyle::Posix));
    // Every letter on Windows, not the ASCII ones alone.
    EXPECT_TRUE(SameDirectoryText("C:\\\xC3\x84rger\\", "c:\\\xC3\xA4RGER\\", PathStyle::Windows));
    // The two bytes are a capital A with diaeresis in UTF-8. Folding joins it with its small form
    // but does not reduce it to a plain A.
    EXPECT_FALSE(SameDirectoryText("C:\\\xC3\x84rger\\", "C:\\Arger\\", PathStyle::Windows));
    EXPECT_FALSE(SameDirectoryText("/x/\xC3\x84/", "/x/\xC3\xA4/", PathStyle::Posix));
}

TEST(DirectoryText, DrivesCompareWithoutCase) {
    EXPECT_TRUE(SameDrive("c:\\a\\", "C:\\b\\", PathStyle::Windows));
    EXPECT_TRUE(SameDrive("a\\", "b\\", PathStyle::Windows));
    EXPECT_FALSE(SameDrive("C:\\a\\", "D:\\a\\", PathStyle::Windows));
    // A path without a drive has an empty prefix, which equals only another empty one.
    EXPECT_FALSE(SameDrive("C:\\a\\", "a\\", PathStyle::Windows));
    // A share is a drive of its own: a move to another one copies and deletes.
    EXPECT_TRUE(SameDrive("\\\\srv\\Share\\a\\", "\\\\SRV\\share\\b\\", PathStyle::Windows));
    EXPECT_FALSE(SameDrive("\\\\srv\\share\\a\\", "\\\\srv\\other\\a\\", PathStyle::Windows));
    EXPECT_FALSE(SameDrive("\\\\srv\\share\\a\\", "C:\\a\\", PathStyle::Windows));
    EXPECT_FALSE(SameDrive("\\\\srv\\share\\a\\", "a\\", PathStyle::Windows));
    // Under POSIX the prefixes are empty, so "C:" and "D:" are just parts of names here.
    EXPECT_TRUE(SameDrive("C:/a/", "D:/a/", PathStyle::Posix));
}

TEST(DirectoryText, TargetDirectoryDropsTheFinalSeparatorAndName) {
    EXPECT_EQ(TargetDirectoryOf("C:\\t\\sub\\f.txt", PathStyle::Windows), "C:\\t\\sub");
    // The only separator here is the final one, so it goes together with the name and the drive
    // remains.
    EXPECT_EQ(TargetDirectoryOf("C:\\f.txt", PathStyle::Windows), "C:");
    EXPECT_EQ(TargetDirectoryOf("D:f.txt", PathStyle::Windows), "D:");
    EXPECT_EQ(TargetDirectoryOf("f.txt", PathStyle::Windows), "");
    EXPECT_EQ(TargetDirectoryOf("\\\\srv\\share\\f.txt", PathStyle::Windows), "\\\\srv\\share");
    EXPECT_EQ(TargetDirectoryOf("/t/sub/f", PathStyle::Posix), "/t/sub");
    EXPECT_EQ(TargetDirectoryOf("/t/a\\b", PathStyle::Posix), "/t");
}

}  // namespace
