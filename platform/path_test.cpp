/*
 * Checks the path functions against texts with known answers, without touching a file system. The
 * syntax tests pass the style explicitly, except where the native default is itself the subject,
 * so the same expectations hold on either build. The later tests follow a Windows path from its
 * base, through the long form, to the question whether that form is needed. The loops use EXPECT
 * checks that name their input, so one failing row does not hide those after it.
 */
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
    // Expected length of the drive part, 0 when there is none.
    std::size_t drive;
    // Expected index from the front of the whole text, which may lie inside the drive part.
    std::size_t lastSeparator;
};

// In "\\server\share" the drive part covers all 14 characters, yet the last separator is the one
// at 8, because the search does not stop at the drive. Several texts appear under both styles to
// show that a backslash or a colon means nothing special on POSIX.
const PathCase kCases[] = {
    {"C:\\dir\\file.txt", PathStyle::Windows, 2, 6},
    {"C:file.txt", PathStyle::Windows, 2, npos},
    {"c:", PathStyle::Windows, 2, npos},
    {"C:/dir/sub\\x", PathStyle::Windows, 2, 10},
    {"dir/sub\\", PathStyle::Windows, 0, 7},
    {"\\\\server\\share", PathStyle::Windows, 14, 8},
    {"\\\\server\\share\\dir\\f", PathStyle::Windows, 14, 18},
    {"//server/share/dir", PathStyle::Windows, 14, 14},
    {"\\\\server", PathStyle::Windows, 0, 1},
    {"\\\\server\\", PathStyle::Windows, 0, 8},
    {"\\\\?\\C:\\dir", PathStyle::Windows, 6, 6},
    {"\\\\?\\UNC\\srv\\sh\\x", PathStyle::Windows, 14, 14},
    {"\\\\server\\share", PathStyle::Posix, 0, npos},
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
        // Names the text and the style in a failure message, since the same text can occur in two
        // rows.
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
    // The expectation comes from the test support rather than from Resolve, so the two are checked
    // against each other.
    const PathStyle expected = ts::IsWindowsBuild() ? PathStyle::Windows : PathStyle::Posix;
    EXPECT_EQ(plat::Resolve(PathStyle::Native), expected);
    EXPECT_EQ(plat::Separator(), plat::Separator(expected));
    EXPECT_EQ(plat::IsSeparator('\\'), ts::IsWindowsBuild());
    EXPECT_EQ(plat::DrivePrefixLength("C:x"), ts::HasDrives() ? 2u : 0u);
}

TEST(PathSyntax, AShareIsADriveWithoutACurrentDirectory) {
    EXPECT_TRUE(plat::IsShareDrive("\\\\srv\\share\\x", PathStyle::Windows));
    EXPECT_FALSE(plat::IsShareDrive("C:\\x", PathStyle::Windows));
    EXPECT_FALSE(plat::IsShareDrive("x", PathStyle::Windows));
    // The same kind of text that is a share under Windows rules has no drive part at all under
    // POSIX rules.
    EXPECT_FALSE(plat::IsShareDrive("//srv/share/x", PathStyle::Posix));
}

TEST(LongForm, RelativePathsAreTakenFromTheirBase) {
    // "/top" keeps its slash as written, because separators are only unified by the long form.
    // "D:" alone names the current directory of that drive and comes back as that directory with a
    // separator added.
    const struct {
        const char* path;
        const char* base;
        const char* full;
    } cases[] = {
        {"a\\b", "C:\\cur", "C:\\cur\\a\\b"},
        {"a", "C:\\cur\\", "C:\\cur\\a"},
        {"\\top\\a", "C:\\cur", "C:\\top\\a"},
        {"/top", "\\\\srv\\sh\\cur", "\\\\srv\\sh/top"},
        {"D:rel", "D:\\ddir", "D:\\ddir\\rel"},
        {"D:", "D:\\ddir", "D:\\ddir\\"},
        {"C:\\abs", "D:\\x", "C:\\abs"},
        {"\\\\srv\\sh\\f", "C:\\x", "\\\\srv\\sh\\f"},
        {"\\\\?\\C:\\f", "C:\\x", "\\\\?\\C:\\f"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::AbsolutePath(c.path, c.base), c.full) << c.path;
}

TEST(LongForm, NamesWhatTheShortFormNames) {
    // In "C:/a/./b/../c" the "." is skipped and ".." takes b away again, leaving a and c. The mask
    // "*." keeps its dot, while "name.." loses both of its own. The last row starts in long form
    // and comes back untouched, even with ".." in it.
    const struct {
        const char* full;
        const char* longForm;
    } cases[] = {
        {"C:\\a\\b.txt", "\\\\?\\C:\\a\\b.txt"},
        {"C:/a/./b/../c", "\\\\?\\C:\\a\\c"},
        {"C:\\a\\\\b\\", "\\\\?\\C:\\a\\b\\"},
        {"C:\\..\\..\\x", "\\\\?\\C:\\x"},
        {"C:\\", "\\\\?\\C:\\"},
        {"C:\\a\\..", "\\\\?\\C:\\"},
        {"C:\\dir. \\name..", "\\\\?\\C:\\dir\\name"},
        {"C:\\dir\\*.", "\\\\?\\C:\\dir\\*."},
        {"\\\\srv\\share\\d\\..\\f", "\\\\?\\UNC\\srv\\share\\f"},
        {"//srv/share/f", "\\\\?\\UNC\\srv\\share\\f"},
        {"\\\\srv\\share\\..\\..", "\\\\?\\UNC\\srv\\share\\"},
        {"\\\\?\\C:\\x\\..\\y", "\\\\?\\C:\\x\\..\\y"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::LongForm(c.full), c.longForm) << c.full;
}

TEST(LongForm, AsWrittenKeepsTrailingDotsAndBlanksOfEveryName) {
    // Only the trimming is switched off: "/" still becomes a backslash, and "." and ".." are still
    // resolved, as the row with AUX.txt shows.
    const struct {
        const char* full;
        const char* longForm;
    } cases[] = {
        {R"(C:\dir. \name..)", R"(\\?\C:\dir. \name..)"},
        {R"(C:\a\xdot.)", R"(\\?\C:\a\xdot.)"},
        {R"(C:\a\blank )", R"(\\?\C:\a\blank )"},
        {R"(C:/a/./b/../AUX.txt)", R"(\\?\C:\a\AUX.txt)"},
        {R"(\\srv\share\d.\f )", R"(\\?\UNC\srv\share\d.\f )"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::LongForm(c.full, plat::Spelling::AsWritten), c.longForm) << c.full;
}

TEST(LongForm, IsNeededAtTheLimitAndForDeviceNames) {
    // The directory is 3 + 250 + 1 = 254 units long, so five more characters make 259, just under
    // the limit, and six make 260, which already needs the long form.
    const std::string dir = "C:\\" + std::string(250, 'd') + "\\";
    EXPECT_FALSE(plat::NeedsLongForm(dir + "12345", 260));
    EXPECT_TRUE(plat::NeedsLongForm(dir + "123456", 260));
    // Three characters in UTF-16 units, nine bytes in UTF-8.
    EXPECT_FALSE(plat::NeedsLongForm(dir + "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 260));
    // A short path needs the long form as well when a component is a device name, with or without
    // an extension; "auxiliary" only begins like one.
    EXPECT_TRUE(plat::NeedsLongForm("C:\\d\\aux.txt", 260));
    EXPECT_TRUE(plat::NeedsLongForm("C:\\d\\NUL", 260));
    EXPECT_FALSE(plat::NeedsLongForm("C:\\d\\auxiliary.txt", 260));
    // The prefix is tested before the components, so a device name in a long-form path no longer
    // matters.
    EXPECT_FALSE(plat::NeedsLongForm("\\\\?\\C:\\d\\aux", 260));
}

TEST(LongForm, DeviceNamesAreTheShortFormsOwn) {
    // "Nul.tar.gz" is cut at its first dot, and "aux .txt" also loses the blank before it. The
    // last name ends in a superscript one, two bytes in UTF-8.
    for (const char* name : {"aux", "AUX.txt", "nul", "Nul.tar.gz", "con", "prn", "com1", "LPT9.x", "aux .txt",
                             "conin$", "CONOUT$", "com\xC2\xB9"})
        EXPECT_TRUE(plat::IsDeviceName(name)) << name;
    // Near misses: "com0" lies outside 1 to 9, "com10" has one digit too many, "lpt" has none, and
    // ".aux" has an empty base name before its first dot.
    for (const char* name : {"auxx", "au", "com0", "com10", "lpt", "xnul", "nul_", "", ".aux", "con1"})
        EXPECT_FALSE(plat::IsDeviceName(name)) << name;
}

}  // namespace
