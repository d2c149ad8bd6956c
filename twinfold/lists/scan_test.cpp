/*
 * Checks how a text of path elements separated by semicolons becomes a Disk_FileList, by building
 * real directories and comparing the path, masks, names and subdirectories that the list then
 * holds. OpenTest starts each test from three files and one subdirectory; the ScanTest cases build
 * their own directory and look at which entries are kept and with what data. Texts are mostly
 * written with placeholders that Expand fills in, so one table serves both separators. Cases that
 * depend on the platform or the file system skip themselves at run time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dir_search.h"
#include "tests/support/conditions.h"
#include "tests/support/run.h"
#include "twinfold/lists/file_list.h"
#include "tests/support/lists_test_support.h"

namespace {

namespace fs = std::filesystem;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // pattern is not replaced again. The pattern must not be empty: it would match at every
    // position and the loop would not end.
    for (std::size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
    return text;
}

// "{D}" stands for the fixture directory, "{S}" for the native separator.
std::string Expand(const std::string& text, const std::string& dir) {
    return Replace(Replace(text, "{D}", dir), "{S}", std::string(1, ts::Sep()));
}

// The names of a list cut into groups of the given sizes, each group sorted:
// the order within one mask is the file system's, the order of masks is fixed.
std::vector<std::vector<std::string>> Groups(const FileList& list, const std::vector<std::size_t>& sizes) {
    std::vector<std::vector<std::string>> groups;
    std::size_t at = 0;
    for (std::size_t n : sizes) {
        std::vector<std::string> g;
        // The second bound keeps a list that is too short from being read past its end; it just
        // gives smaller groups. Names beyond the sum of the sizes are ignored, so a caller must
        // compare the total as well. Sizes {2, 1} on b, a, c give {a, b} and {c}.
        for (std::size_t i = at; i < at + n && i < list.Files.size(); ++i) g.push_back(list.Files[i].Name);
        std::sort(g.begin(), g.end());
        groups.push_back(g);
        at += n;
    }
    return groups;
}

class OpenTest : public lt::ListsTest {
protected:
    void SetUp() override {
        lt::ListsTest::SetUp();
        for (const char* name : {"a.txt", "b.txt", "c.doc"}) ts::WriteFile(dir / name, name);
        // Neither sub nor x.txt may turn up in the lists of the parent directory: directories are
        // no entries, and the list does not descend.
        ts::WriteFile(dir / "sub/x.txt", "x");
    }
    ts::TempDir dir;
};

// One text and what the list must hold after it. The text and myPath still carry placeholders,
// while myFiles is compared as it stands. There is one group for each mask that finds something,
// in the order of the masks.
struct OpenCase {
    const char* what;
    const char* text;
    const char* myPath;
    const char* myFiles;
    std::vector<std::vector<std::string>> groups;
};

TEST_F(OpenTest, ElementsGiveDirectoryFileSetAndEntries) {
    // An element without a path uses the directory of the first one. Masks are searched one after
    // the other and duplicates stay: "{D};*.doc" gives three names for *.* and then c.doc again,
    // four entries in all.
    const OpenCase cases[] = {
        {"a directory", "{D}", "{D}{S}", "*.*", {{"a.txt", "b.txt", "c.doc"}}},
        {"a directory with its separator", "{D}{S}", "{D}{S}", "*.*", {{"a.txt", "b.txt", "c.doc"}}},
        {"a directory and a mask", "{D}{S}*.txt", "{D}{S}", "*.txt", {{"a.txt", "b.txt"}}},
        {"a second mask", "{D}{S}*.txt;*.doc", "{D}{S}", "*.txt & *.doc", {{"a.txt", "b.txt"}, {"c.doc"}}},
        {"a second mask in the same directory", "{D}{S}*.doc;{D}{S}a.*", "{D}{S}", "*.doc & a.*",
         {{"c.doc"}, {"a.txt"}}},
        {"a trailing separator of elements", "{D}{S}*.doc;", "{D}{S}", "*.doc", {{"c.doc"}}},
        {"a directory then a mask lists files twice", "{D};*.doc", "{D}{S}", "*.* & *.doc",
         {{"a.txt", "b.txt", "c.doc"}, {"c.doc"}}},
        {"a mask matching nothing", "{D}{S}none*", "{D}{S}", "none*", {}},
        {"a directory that does not exist", "{D}{S}gone{S}*.txt", "{D}{S}gone{S}", "*.txt", {}},
    };
    for (const auto& c : cases) {
        const Disk_FileList list(Expand(c.text, dir.Path()));
        EXPECT_EQ(list.MyPath, Expand(c.myPath, dir.Path())) << c.what;
        EXPECT_EQ(list.MyFiles, c.myFiles) << c.what;
        std::vector<std::size_t> sizes;
        std::size_t total = 0;
        for (const auto& g : c.groups) {
            sizes.push_back(g.size());
            total += g.size();
        }
        // Groups drops surplus names, so extra entries would show up only in this count.
        EXPECT_EQ(list.Files.size(), total) << c.what;
        EXPECT_EQ(Groups(list, sizes), c.groups) << c.what;
    }
}

TEST_F(OpenTest, LaterElementsMayNotChangeDirectory) {
    // The second directory exists and its mask would match x.txt, so the halt comes from the
    // change of directory and not from an empty result.
    const std::string otherDir = Expand("{D}{S}*.doc;{D}{S}sub{S}*.txt", dir.Path());
    EXPECT_HALT_OUTPUT(Disk_FileList{otherDir},
                       lt::HaltLines("Illegal to change paths in a list: Check for comma in directory name."));
}

TEST_F(OpenTest, LaterElementsMayNotBeDirectories) {
    const std::string directory = Expand("{D}{S}*.doc;{D}{S}sub", dir.Path());
    EXPECT_HALT_OUTPUT(Disk_FileList{directory},
                       lt::HaltLines("Illegal to specify directory except in first position."));
    // An empty element tests the current directory, which has entries here.
    const std::string empty = Expand("{D}{S}*.doc;;*.txt", dir.Path());
    // The empty element stands between two others here. A semicolon at the very end, as in
    // "{D}{S}*.doc;", is accepted and adds no element.
    EXPECT_HALT_OUTPUT(Disk_FileList{empty},
                       lt::HaltLines("Illegal to specify directory except in first position."));
}

// Swaps the case of ASCII letters and leaves digits, separators and other bytes alone: "Ab1"
// becomes "aB1".
std::string OtherCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

TEST_F(OpenTest, SameDirectoryInOtherCaseIsAcceptedWhereNamesIgnoreCase) {
    if (!ts::IsWindowsBuild()) GTEST_SKIP() << "POSIX names are case-sensitive";
    // Only the directory is swapped; the mask is added afterwards and keeps its case. The two
    // entries are c.doc and a.txt.
    const Disk_FileList list(Expand("{D}{S}*.doc;", dir.Path()) + OtherCase(dir.Path()) + Expand("{S}a.*", ""));
    EXPECT_EQ(list.MyFiles, "*.doc & a.*");
    EXPECT_EQ(list.NFiles(), 2);
}

TEST_F(OpenTest, SameDirectoryInOtherCaseIsAnotherDirectoryOnPosix) {
    if (ts::IsWindowsBuild()) GTEST_SKIP() << "Windows names ignore case";
    const std::string text = Expand("{D}{S}*.doc;", dir.Path()) + OtherCase(dir.Path()) + "/a.*";
    EXPECT_HALT_OUTPUT(Disk_FileList{text},
                       lt::HaltLines("Illegal to change paths in a list: Check for comma in directory name."));
}

TEST_F(OpenTest, EmptyTextListsTheCurrentDirectory) {
    const Disk_FileList list("");
    // The path stays empty and is not turned into "." or a full path. The entries are not
    // compared, since they depend on where the test runs.
    EXPECT_EQ(list.MyPath, "");
    EXPECT_EQ(list.MyFiles, "*.*");
}

TEST_F(OpenTest, EntriesKeepTheDirectorySearchOrder) {
    // 7919 leaves 19 modulo 100, which shares no factor with 100, so the 40 names are distinct.
    // They are created out of name order: f0, f19, f38, f57, f76, f95, f14 and so on.
    for (int i = 0; i < 40; ++i) ts::WriteFile(dir / ("f" + std::to_string(i * 7919 % 100)), "");
    std::vector<std::string> searched;
    plat::DirSearch search(dir.Path() + ts::Sep() + "*.*");
    for (plat::DirEntry e; search.Next(e);)
        if ((e.attributes & (plat::AttrDirectory | plat::AttrHidden | plat::AttrSystem)) == 0)
            searched.push_back(e.name);
    const Disk_FileList list(dir.Path());
    std::vector<std::string> listed;
    for (const auto& f : list.Files) listed.push_back(f.Name);
    // Compared without sorting, since the order is the point here; a list that sorted its entries
    // would differ wherever the search is not already in name order.
    EXPECT_EQ(listed, searched);
}

// What recursion would find with a search of its own: every directory but
// "." and "..", in search order.
std::vector<std::string> SearchedSubdirs(const std::string& dirPath) {
    std::vector<std::string> names;
    plat::DirSearch search(dirPath + ts::Sep() + "*");
    for (plat::DirEntry e; search.Next(e);)
        if ((e.attributes & plat::AttrDirectory) && e.name != "." && e.name != "..") names.push_back(e.name);
    return names;
}

TEST_F(OpenTest, SearchesOfEveryNameNoteTheSubdirectoriesOnce) {
    for (int i = 0; i < 30; ++i) ts::MakeDirs(dir / ("d" + std::to_string(i * 7919 % 100)));
    ts::MakeDirs(dir / ".hidden dir");
    ts::MakeDirs(dir / "sub.txt");
    const std::vector<std::string> searched = SearchedSubdirs(dir.Path());
    // 30 numbered directories, the hidden one, sub.txt and the fixture's sub make 33.
    ASSERT_EQ(searched.size(), 33u);
    const struct {
        const char* text;
        bool seen;
    } cases[] = {
        {"{D}", true},
        {"{D}{S}", true},
        {"{D}{S}*", true},
        {"{D}{S}*.*", true},
        {"{D};*.*", true},
        {"{D}{S}*.txt;*.*", true},
        {"{D}{S}*.txt", false},
        {"{D}{S}a.txt", false},
        {"{D}{S}*.txt;*.doc", false},
    };
    // One mask of * or *.* anywhere in the text is enough to note the subdirectories. "{D};*.*"
    // searches every name twice and must still note each directory once. With narrower masks
    // nothing is noted, not even sub.txt under *.txt.
    for (const auto& c : cases) {
        const Disk_FileList list(Expand(c.text, dir.Path()));
        EXPECT_EQ(list.SubdirsSeen, c.seen) << c.text;
        EXPECT_EQ(list.Subdirs, c.seen ? searched : std::vector<std::string>{}) << c.text;
    }
}

std::vector<std::string> SortedNames(const FileList& list);

TEST_F(OpenTest, AFirstMaskThatIsADirectorysNameListsThatDirectory) {
    if (!ts::NamesMayHoldWildcards()) GTEST_SKIP() << "no name holds wildcards here";
    const std::string d = dir.Path() + ts::Sep();
    // No directory has this name yet, so the text works as a mask. Once the next line creates one,
    // the same text lists inner.txt instead.
    EXPECT_EQ(SortedNames(Disk_FileList(d + "*.*")), (std::vector<std::string>{"a.txt", "b.txt", "c.doc"}));
    ts::WriteFile(dir / "*.*/inner.txt", "i");
    ts::WriteFile(dir / "?.txt/q.txt", "q");
    const struct {
        const char* mask;
        std::vector<std::string> names;
    } cases[] = {{"*.*", {"inner.txt"}}, {"?.txt", {"q.txt"}}, {"*.txt", {"a.txt", "b.txt"}}};
    for (const auto& c : cases) {
        const Disk_FileList list(d + c.mask);
        EXPECT_EQ(SortedNames(list), c.names) << c.mask;
        // A single expected name marks the cases where the mask is taken as a directory and
        // becomes part of the path. A new case whose mask matches just one file would need another
        // test here.
        EXPECT_EQ(list.MyPath, c.names.size() == 1 ? d + c.mask + ts::Sep() : d) << c.mask;
    }
}

TEST_F(OpenTest, NotedSubdirectoriesCarryTheirIdentity) {
    if (!ts::SearchTellsIdentity()) GTEST_SKIP() << "the search does not tell identities here";
    // With the fixture's sub this makes exactly two subdirectories. The index 1 - i below relies
    // on that: with a third, it would wrap around.
    ts::MakeDirs(dir / "other");
    const Disk_FileList list(dir.Path());
    ASSERT_EQ(list.Subdirs.size(), list.SubdirIds.size());
    for (std::size_t i = 0; i < list.Subdirs.size(); ++i) {
        const plat::DirectoryIdentity mine(dir / list.Subdirs[i]);
        // No path to query: the identity alone answers.
        EXPECT_TRUE(mine.SameAs("", list.SubdirIds[i])) << list.Subdirs[i];
        EXPECT_FALSE(mine.SameAs("", list.SubdirIds[1 - i])) << list.Subdirs[i];
    }
}

std::vector<std::string> SortedNames(const FileList& list) {
    std::vector<std::string> names;
    for (const auto& f : list.Files) names.push_back(f.Name);
    std::sort(names.begin(), names.end());
    return names;
}

using ScanTest = lt::ListsTest;

TEST_F(ScanTest, HiddenFilesAndDirectoriesAreLeftOutAndReadOnlyFilesKept) {
    ts::TempDir dir;
    ts::WriteFile(dir / "plain.txt", "p");
    ts::WriteFile(dir / "ro.txt", "r");
    ts::SetReadOnly(dir / "ro.txt", true);
    ts::WriteFile(dir / ".dot", "hidden on both systems");
    ts::MakeDirs(dir / "sub");
    // A directory with a file-like name must be told by its attribute, not by its extension.
    ts::MakeDirs(dir / "sub.txt");
    const Disk_FileList list(dir.Path());
    EXPECT_EQ(SortedNames(list), (std::vector<std::string>{"plain.txt", "ro.txt"}));
    // Made writable again before dir is destroyed, since Windows can refuse to delete a read-only
    // file.
    ts::SetReadOnly(dir / "ro.txt", false);
}

TEST_F(ScanTest, HiddenAndSystemAttributesAreLeftOut) {
    if (!ts::IsWindowsBuild()) GTEST_SKIP() << "POSIX has no attribute bits";
    ts::TempDir dir;
    for (const char* name : {"plain.txt", "hid.txt", "sys.txt"}) ts::WriteFile(dir / name, name);
    ts::SetHidden(dir / "hid.txt");
    ts::SetSystem(dir / "sys.txt");
    const Disk_FileList list(dir.Path());
    EXPECT_EQ(SortedNames(list), std::vector<std::string>{"plain.txt"});
}

TEST_F(ScanTest, SpecialFilesAndDanglingLinksAreLeftOut) {
    if (ts::IsWindowsBuild()) GTEST_SKIP() << "POSIX file kinds";
    ts::TempDir dir;
    ts::WriteFile(dir / "plain.txt", "p");
    fs::create_symlink(dir / "plain.txt", dir / "link.txt");
    fs::create_symlink(dir / "gone.txt", dir / "dangling.txt");
    const ts::RunResult r = ts::Run("/usr/bin/mkfifo", {dir / "fifo.txt"}, dir.Path());
    // Without this stop, a failed mkfifo would leave no special file to leave out, and the test
    // would pass without checking it.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Disk_FileList list(dir.Path());
    // The link to a file counts as a file under its own name. The fifo appears neither here nor
    // among the unreadable names.
    EXPECT_EQ(SortedNames(list), (std::vector<std::string>{"link.txt", "plain.txt"}));
    // The link that leads nowhere is a name that could not be read, not a file.
    EXPECT_EQ(list.UnreadableNames, std::vector<std::string>{"dangling.txt"});
}

TEST_F(ScanTest, EntryHoldsNameSizeAndLastWriteTime) {
    ts::TempDir dir;
    ts::WriteFile(dir / "With Space & 100%.txt", std::string(1234, 'x'));
    ts::SetTime(dir / "With Space & 100%.txt", 2023, 6, 15, 13, 45, 30);
    const Disk_FileList list(dir.Path());
    ASSERT_EQ(list.NFiles(), 1);
    const FileInf& f = list.Files[0];
    EXPECT_EQ(f.Name, "With Space & 100%.txt");
    EXPECT_EQ(f.Size, 1234);
    EXPECT_EQ(f.LastWrite, plat::FileTimeFromUnix(ts::UnixTimeOfLocal(2023, 6, 15, 13, 45, 30), 0));
    EXPECT_EQ(f.Marked, 0);
    EXPECT_EQ(f.Partner, -1);
}

TEST_F(ScanTest, SizeAboveFourGibibytesIsKeptWhole) {
    ts::TempDir dir;
    // 5368709123 bytes. Cut to 32 bits it would be 1073741827, so a truncated size cannot pass.
    const std::uintmax_t size = (std::uintmax_t{5} << 30) + 3;
    ts::WriteFile(dir / "big.bin", "");
    std::error_code ec;
    // Resizing sets the length without writing the data. The error code form does not throw, so a
    // refusal leads to the skip below.
    fs::resize_file(dir / "big.bin", size, ec);
    if (ec) GTEST_SKIP() << "the file system refuses a sparse 5 GiB file";
    const Disk_FileList list(dir.Path());
    ASSERT_EQ(list.NFiles(), 1);
    EXPECT_EQ(list.Files[0].Size, static_cast<std::int64_t>(size));
}

TEST_F(ScanTest, IsaDirTellsDirectoriesFromEverythingElse) {
    ts::TempDir dir;
    ts::WriteFile(dir / "f.txt", "f");
    ts::MakeDirs(dir / "empty");
    EXPECT_TRUE(IsaDir(dir.Path()));
    EXPECT_TRUE(IsaDir(dir.Path() + ts::Sep()));
    EXPECT_TRUE(IsaDir(dir / "empty"));
    EXPECT_TRUE(IsaDir(""));
    EXPECT_FALSE(IsaDir(dir / "f.txt"));
    EXPECT_FALSE(IsaDir(dir / "missing"));
    // The star is taken as a literal name and not expanded, although entries exist that it would
    // match.
    EXPECT_FALSE(IsaDir(dir / "*"));
}

TEST_F(ScanTest, IsaDirTakesADriveAndItsRoot) {
    if (!ts::HasDrives()) GTEST_SKIP() << "no drives";
    ts::TempDir dir;
    // For a path such as "C:\Temp" these are "C:" and "C:\".
    EXPECT_TRUE(IsaDir(dir.Path().substr(0, 2)));
    EXPECT_TRUE(IsaDir(dir.Path().substr(0, 3)));
}

}  // namespace
