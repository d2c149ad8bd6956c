/*
 * Checks case folding at three levels: the rule on mount type and options alone, the answer for
 * real directories, and the renaming of an entry to another spelling. Tests on the local disk
 * build a scratch tree and take ts::NamesIgnoreCase() as the expected answer or as the condition
 * for a check, so they suit disks that fold case and disks that keep it. The exFAT tests mount an
 * image inside the scratch tree, and skip where that cannot be done.
 */
#include "platform/case_folding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/error.h"

#include "tests/support/conditions.h"
#include "tests/support/fixture.h"
#include "tests/support/unusual_trees.h"

namespace {

// Options are compared whole between commas, so "nocasex" does not count as "nocase". The option
// matters for share types alone: ext4 stays false with it, and vfat is true without it.
TEST(FoldingMountType, DisksOfOtherSystemsFoldAndSharesOnlyWhenMountedSo) {
    const struct {
        const char* type;
        const char* options;
        bool folds;
    } cases[] = {
        {"vfat", "rw,relatime,fmask=0022", true},
        {"msdos", "rw", true},
        {"exfat", "rw", true},
        {"ntfs3", "rw", true},
        {"fuseblk", "rw,user_id=0,allow_other", true},
        {"cifs", "rw,vers=3.1.1,nocase", true},
        {"cifs", "rw,vers=3.1.1", false},
        {"smb3", "rw,nocasex", false},
        {"ext4", "rw,nocase", false},
        {"tmpfs", "rw", false},
        {"fuse.sshfs", "rw", false},
        {"", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::FoldingMountType(c.type, c.options), c.folds) << c.type << " " << c.options;
}

// The local scratch disk: its names tell, and an empty or missing directory
// is told by the mount table.
TEST(NamesFoldCase, TheLocalDiskAnswersAsItComparesNames) {
    ts::TempDir dir;
    ts::WriteFile(dir / "named/Report.txt", "x");
    ts::MakeDirs(dir / "empty");
    // Digits have no other case to look up, so this directory has an entry and still cannot be
    // told by its names.
    ts::WriteFile(dir / "digits/2024", "x");
    for (const char* sub : {"named", "empty", "digits", "missing", "missing/deeper"})
        EXPECT_EQ(plat::NamesFoldCase(dir / sub), ts::NamesIgnoreCase()) << sub;
}

TEST(NamesFoldCase, TwoSpellingsOfOneNameAreTwoFilesWhereCaseIsKept) {
    // Where case folds, the second write would land in the first file and there would be no pair
    // to test.
    if (ts::NamesIgnoreCase()) GTEST_SKIP() << "names here are one name in any case";
    ts::TempDir dir;
    ts::WriteFile(dir / "both/a.txt", "x");
    ts::WriteFile(dir / "both/A.TXT", "y");
    // Looking up the other case succeeds here, yet it finds a separately listed file, so a
    // successful lookup alone must not count as folding.
    EXPECT_FALSE(plat::NamesFoldCase(dir / "both"));
}

TEST(NamesFoldCase, ExfatThroughFuseFoldsWithOrWithoutNames) {
    if (!ts::CanMountExfatThroughFuse()) GTEST_SKIP() << "no exFAT file system can be mounted through FUSE here";
    ts::TempDir dir;
    ts::MakeDirs(dir / "usb");
    // Declared after dir and so destroyed before it, while the scratch tree holding the mount
    // point and the image still stands.
    const ts::ExfatFileSystem usb(dir / "usb", dir / "usb.img", 32ull << 20);
    ts::WriteFile(dir / "usb/named/REPORT.TXT", "x");
    ts::WriteFile(dir / "usb/named/other.txt", "y");
    ts::WriteFile(dir / "usb/digits/2024", "x");
    ts::MakeDirs(dir / "usb/empty");
    for (const char* sub : {"usb", "usb/named", "usb/digits", "usb/empty", "usb/missing/deeper"})
        EXPECT_TRUE(plat::NamesFoldCase(dir / sub)) << sub;
    // The directory above the mount point still answers for its own file system, not for the one
    // mounted below it.
    EXPECT_EQ(plat::NamesFoldCase(dir.Path()), ts::NamesIgnoreCase());
}

}  // namespace

namespace {

// The names of a directory, sorted, each followed by a blank.
std::string Names(const std::string& dir) {
    std::set<std::string> sorted;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) sorted.insert(entry.path().filename().string());
    std::string names;
    for (const auto& n : sorted) names += n + " ";
    return names;
}

TEST(RespellName, AFileOrDirectoryTakesTheOtherSpellingAndNothingElseIsReplaced) {
    ts::TempDir dir;
    ts::WriteFile(dir / "s/REPORT.TXT", "report");
    ts::WriteFile(dir / "s/DIR/X", "x");
    const std::string s = dir / "s" + std::string(1, ts::Sep());
    ASSERT_TRUE(plat::RespellName(s, "REPORT.TXT", "report.txt"));
    ASSERT_TRUE(plat::RespellName(s, "DIR", "dir"));
    EXPECT_EQ(ts::ReadFile(dir / "s/report.txt"), "report");
    EXPECT_EQ(ts::ReadFile(dir / "s/dir/X"), "x");
    EXPECT_FALSE(plat::RespellName(s, "gone", "GONE"));
    if (ts::NamesIgnoreCase()) return;
    // Comparing the whole listing also shows that no intermediate hidden name is left behind.
    EXPECT_EQ(Names(dir / "s"), "dir report.txt ");
    ts::WriteFile(dir / "s/A.TXT", "mine");
    ts::WriteFile(dir / "s/a.txt", "other");
    EXPECT_FALSE(plat::RespellName(s, "A.TXT", "a.txt"));
    // Read before the file checks below, since a later platform call on this thread may overwrite
    // the code.
    EXPECT_EQ(plat::LastError(), 80u);
    EXPECT_EQ(ts::ReadFile(dir / "s/A.TXT"), "mine");
    EXPECT_EQ(ts::ReadFile(dir / "s/a.txt"), "other");
}

TEST(RespellName, ExfatThroughFuseListsTheNewSpelling) {
    if (!ts::CanMountExfatThroughFuse()) GTEST_SKIP() << "no exFAT file system can be mounted through FUSE here";
    ts::TempDir dir;
    ts::MakeDirs(dir / "usb");
    const ts::ExfatFileSystem usb(dir / "usb", dir / "usb.img", 32ull << 20);
    ts::WriteFile(dir / "usb/REPORT.TXT", "report");
    ts::WriteFile(dir / "usb/DIR/X", "x");
    const std::string s = dir / "usb" + std::string(1, ts::Sep());
    ASSERT_TRUE(plat::RespellName(s, "REPORT.TXT", "report.txt"));
    ASSERT_TRUE(plat::RespellName(s, "DIR", "dir"));
    // The listing is what proves the rename: on a folding file system, opening "report.txt" would
    // succeed even if the entry were still spelled REPORT.TXT.
    const std::string names = Names(dir / "usb");
    EXPECT_NE(names.find("report.txt "), std::string::npos) << names;
    EXPECT_NE(names.find("dir "), std::string::npos) << names;
    EXPECT_EQ(names.find("REPORT"), std::string::npos) << names;
    EXPECT_EQ(ts::ReadFile(dir / "usb/report.txt"), "report");
}

}  // namespace
