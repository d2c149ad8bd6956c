/*
 * Builds small trees in temporary directories, searches them, and checks the names, attributes,
 * sizes, times and end reasons that come back. Search drains one DirSearch into a vector, which
 * Names and Find reduce to what a test compares, while EndOf drains one for its count and end
 * reason. The vector test makes its tree from the table's own names and passes names and patterns
 * through Spelled and SpelledPattern, leaving out rows that the build cannot express. Differences
 * between systems sit in the small predicates at the top, which choose an expected value or skip a
 * test.
 */
#include "platform/dir_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "tests/support/wildcard_vectors.h"
#include "tests/support/conditions.h"
#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;
using plat::testing::VectorSource;

// The Windows build searches with the system's own matcher (Wine's here) and
// hands over names in UTF-8; the POSIX build matches by rule.
bool SearchUsesSystemMatcher() { return ts::IsWindowsBuild(); }
// Windows names cannot hold the search's special characters or end in a dot
// or a blank.
bool NamesHoldEveryCharacter() { return !ts::IsWindowsBuild(); }
// Concerns the directory part of a pattern. The last part is matched without regard to case on
// either build, as "*.txt" finding Y.TXT shows.
bool NamesAreCaseSensitive() { return !ts::IsWindowsBuild(); }
// Where this is false, files marked through SetHidden and SetSystem are expected to show neither
// bit.
bool HasHiddenAndSystemBits() { return ts::IsWindowsBuild(); }
bool FollowsSymbolicLinks() { return !ts::IsWindowsBuild(); }
bool HasFifos() { return !ts::IsWindowsBuild(); }
// A directory name longer than any file system holds: Windows takes it in the
// long form and finds no such directory; POSIX refuses it as too long, which
// counts as unreadable.
bool OverlongNamesAreMissing() { return ts::IsWindowsBuild(); }

// A missing directory and a pattern without a match both give an empty vector. A test that must
// tell them apart reads LastError() straight afterwards or uses EndOf.
std::vector<plat::DirEntry> Search(const std::string& pattern) {
    std::vector<plat::DirEntry> found;
    plat::DirSearch search(pattern);
    plat::DirEntry e;
    while (search.Next(e)) found.push_back(e);
    return found;
}

std::vector<std::string> Names(const std::vector<plat::DirEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

// The pointer leads into the caller's vector, so the vector must outlive it and stay unchanged.
// The comparison is exact, case included, and an absent name gives null, which callers check
// before using the result.
const plat::DirEntry* Find(const std::vector<plat::DirEntry>& entries, const std::string& name) {
    for (const auto& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

// A failed ASSERT in here leaves only this helper: the failure is recorded, but the calling test
// runs on.
void Touch(const std::string& path, const std::string& contents = "x\n") {
    plat::File f;
    ASSERT_TRUE(f.Open(path, plat::File::Mode::Create)) << path << " error " << plat::LastError();
    ASSERT_TRUE(f.Write(contents.data(), contents.size()));
    ASSERT_TRUE(f.Close());
}

// A name as this build's search hands it over, or false when the build's
// file system cannot hold it.
bool Spelled(const std::string& utf8, std::string& out) {
    out = utf8;
    if (NamesHoldEveryCharacter()) return true;
    if (utf8.find_first_of("<>:\"|?*\\/") != std::string::npos && utf8 != "." && utf8 != "..") return false;
    // The dot entries pass by name, because the test on the last character would refuse them. That
    // test needs a name that is not empty.
    return utf8 == "." || utf8 == ".." || (utf8.back() != '.' && utf8.back() != ' ');
}

// A pattern as this build writes it: with "/" for the table's "\" on POSIX,
// where only "/" separates.
bool SpelledPattern(const std::string& utf8, std::string& out) {
    out = utf8;
    if (!plat::IsSeparator('\\')) std::replace(out.begin(), out.end(), '\\', '/');
    return true;
}

// A directory part that names a directory only without regard to case.
bool OnlyInOtherCase(const ts::TempDir& dir, const std::string& pattern) {
    const std::size_t sep = plat::LastSeparator(pattern);
    if (sep == std::string::npos) return false;
    std::string part = pattern.substr(0, sep);
    if (fs::is_directory(dir / part)) return false;
    // Lowering ASCII letters is enough, since the fixture's directories, "sub" and "dir.ext", are
    // in lower case.
    std::transform(part.begin(), part.end(), part.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return fs::is_directory(dir / part);
}

// The names of the measured fixture: everything in the table's root, "sub"
// and "dir.ext" as directories, and two files in "sub".
void MakeVectorFixture(const ts::TempDir& dir, const std::vector<plat::testing::WildcardVector>& rows) {
    // The table repeats a name for many patterns; the set has each file made once.
    std::set<std::string> names;
    for (const auto& v : rows) names.insert(v.name);
    for (const std::string& utf8 : names) {
        std::string name;
        // The dot entries exist without being made, and the two inner files belong in "sub", which
        // may not exist yet at this point.
        if (utf8 == "." || utf8 == ".." || utf8 == "inner.txt" || utf8 == "Inner.dat" || !Spelled(utf8, name))
            continue;
        const std::string path = dir / name;
        if (name == "sub" || name == "dir.ext") ASSERT_TRUE(plat::MakeDir(path)) << path;
        else Touch(path);
    }
    // These come after the loop because "sub" is made there, from the table row that names it.
    Touch(dir / "sub/inner.txt");
    Touch(dir / "sub/Inner.dat");
}

TEST(DirSearch, FindsWhatTheWindowsSearchFindsForEveryVector) {
    const auto source =
        SearchUsesSystemMatcher() ? VectorSource::WineMeasured : VectorSource::DocumentedElseMeasured;
    const auto rows = plat::testing::LoadWildcardVectors(source);
    // A table that loaded short or empty would otherwise let the loop pass with little or nothing
    // compared.
    ASSERT_GT(rows.size(), 200u);
    ts::TempDir dir;
    MakeVectorFixture(dir, rows);
    // Keyed by pattern, so that rows sharing a pattern share one search of the unchanging tree.
    std::map<std::string, std::vector<std::string>> found;
    int checked = 0;
    for (const auto& v : rows) {
        std::string pattern, name;
        if (!Spelled(v.name, name) || !SpelledPattern(v.pattern, pattern)) continue;
        if (NamesAreCaseSensitive() && OnlyInOtherCase(dir, pattern)) continue;
        auto it = found.find(pattern);
        if (it == found.end())
            it = found.emplace(pattern, Names(Search(dir.Path() + plat::Separator() + pattern))).first;
        const bool present = std::find(it->second.begin(), it->second.end(), name) != it->second.end();
        // Comparing both ways catches a name found wrongly as well as one that was missed.
        EXPECT_EQ(present, v.matches) << "pattern [" << v.pattern << "] name [" << v.name << "]";
        ++checked;
    }
    // Rows skipped above are not counted, so this fails if the skips eat up too much of the table.
    EXPECT_GT(checked, 200);
}

// POSIX gives the names in the order of their bytes, whatever order the file
// system keeps (capitals before small letters, UTF-8 after ASCII), so that
// two runs over the same tree list alike on every machine.
TEST(DirSearch, ReturnsEntriesInFileSystemOrderWithDotEntries) {
    ts::TempDir dir;
    for (const char* name : {"m.txt", "b.txt", "zz.dat", "a.txt", "q", "c.txt", "k.bin", "Y.TXT", "\xC3\xA9t\xC3\xA9.txt",
                             "_u.txt", "B10", "B9", "~x"})
        Touch(dir / name);
    std::vector<std::string> expected;
    // directory_iterator gives the file system's own order and leaves out the dot entries, which
    // is why they are removed from the search's names before the comparison.
    for (const auto& e : fs::directory_iterator(ts::FsPath(dir.Path()))) expected.push_back(ts::Utf8Of(e.path().filename()));
    // Byte order puts "B10" before "B9" because '1' is less than '9'. '_' (0x5F) falls between the
    // capitals and the small letters, '~' (0x7E) follows the letters, and 0xC3 comes after every
    // ASCII byte.
    if (ts::SearchGivesNameOrder())
        expected = {"B10", "B9", "Y.TXT", "_u.txt", "a.txt", "b.txt", "c.txt", "k.bin", "m.txt", "q", "zz.dat", "~x",
                    "\xC3\xA9t\xC3\xA9.txt"};
    // "*.*" has to find names without a dot too: "q", "B10", "B9" and "~x" are among those
    // expected.
    std::vector<std::string> names = Names(Search(dir / "*.*"));
    EXPECT_EQ(std::count(names.begin(), names.end(), "."), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), ".."), 1);
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return n == "." || n == ".."; }),
                names.end());
    EXPECT_EQ(names, expected);
    // The seven are a, b, c, m, _u, the accented name and Y.
    EXPECT_EQ(Names(Search(dir / "*.txt")).size(), 7u);  // Y.TXT too
}

TEST(DirSearch, ReportsAttributesSizeAndLocalLastWriteTime) {
    ts::TempDir dir;
    Touch(dir / "plain.txt", "12345");
    Touch(dir / "locked.txt");
    ts::SetReadOnly(dir / "locked.txt", true);
    Touch(dir / ".dotfile");
    Touch(dir / "hid.txt");
    ts::SetHidden(dir / "hid.txt");
    Touch(dir / "sys.txt");
    ts::SetSystem(dir / "sys.txt");
    ASSERT_TRUE(plat::MakeDir(dir / "sub"));
    // The odd second matters: a time rounded to two-second steps would come back as 6 or 8 instead
    // of 7.
    ts::SetTime(dir / "plain.txt", 2001, 2, 3, 4, 5, 7);
    const auto entries = Search(dir / "*");
    const auto attrs = [&](const std::string& name) {
        const plat::DirEntry* e = Find(entries, name);
        EXPECT_TRUE(e) << name;
        // Masking keeps other bits, which may differ between file systems, out of the comparison.
        // A missing entry gives 0xFFFF, which equals none of the expected values, so the caller's
        // check fails without following a null pointer.
        return e ? e->attributes & (plat::AttrReadOnly | plat::AttrHidden | plat::AttrSystem | plat::AttrDirectory)
                 : 0xFFFFu;
    };
    EXPECT_EQ(attrs("plain.txt"), 0u);
    EXPECT_EQ(attrs("locked.txt"), unsigned{plat::AttrReadOnly});
    // A leading dot means hidden on both builds, unlike the bit set on hid.txt.
    EXPECT_EQ(attrs(".dotfile"), unsigned{plat::AttrHidden});
    EXPECT_EQ(attrs("hid.txt"), HasHiddenAndSystemBits() ? unsigned{plat::AttrHidden} : 0u);
    EXPECT_EQ(attrs("sys.txt"), HasHiddenAndSystemBits() ? unsigned{plat::AttrSystem} : 0u);
    EXPECT_EQ(attrs("sub"), unsigned{plat::AttrDirectory});
    EXPECT_EQ(attrs("."), unsigned{plat::AttrDirectory});
    const plat::DirEntry* plain = Find(entries, "plain.txt");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->size, 5u);
    // The expected value is worked out from the same local time that was set, so the test does not
    // depend on the machine's time zone.
    EXPECT_EQ(plain->lastWrite, plat::FileTimeFromUnix(ts::UnixTimeOfLocal(2001, 2, 3, 4, 5, 7), 0));
}

TEST(DirSearch, GivesTimesBeyondTheDosRangeInFull) {
    ts::TempDir dir;
    // 1965 lies before 1970 and needs a negative Unix time; 1975 lies before 1980, and 2200 and
    // 2300 after 2107, so packed DOS words would clamp all four. 2300 also lies beyond what a
    // signed 64-bit count of nanoseconds from 1970 can hold, which ends in 2262.
    const struct {
        const char* name;
        plat::CivilTime utc;
    } cases[] = {
        {"1965.txt", {1965, 5, 5, 12, 0, 0}},
        {"1975.txt", {1975, 5, 5, 12, 0, 0}},
        {"2200.txt", {2200, 5, 5, 12, 0, 0}},
        {"2300.txt", {2300, 5, 5, 12, 0, 0}},
    };
    for (const auto& c : cases) {
        Touch(dir / c.name);
        const plat::FileTime t = plat::FileTimeFromUtc(c.utc);
        // Ticks are first brought down to whole seconds and then shifted to the Unix count; the
        // result must stay signed for 1965.
        ts::SetUnixTime(dir / c.name, t.ticks / plat::TicksPerSecond - 11644473600);
    }
    const auto entries = Search(dir / "*.txt");
    for (const auto& c : cases) {
        const plat::DirEntry* e = Find(entries, c.name);
        ASSERT_TRUE(e) << c.name;
        EXPECT_EQ(e->lastWrite, plat::FileTimeFromUtc(c.utc)) << c.name;
    }
}

TEST(DirSearch, ReportsSizesBeyondFourGigabytes) {
    ts::TempDir dir;
    const std::string path = dir / "big.bin";
    Touch(path, "");
    // 5 GiB and 3 bytes is 5368709123. Cut to 32 bits it would read 1073741827, so a lost high
    // half shows.
    const std::uint64_t size = (5ull << 30) + 3;
    std::error_code ec;
    // Growing the file by its length writes no data. Where the file system refuses, the test is
    // skipped rather than failed.
    fs::resize_file(path, size, ec);
    if (ec) GTEST_SKIP() << "no sparse file of 5 GiB here: " << ec.message();
    const auto entries = Search(dir / "big.*");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].size, size);
}

// A link that cannot be followed is there all the same: an entry that could
// not be read, never one that is absent.
TEST(DirSearch, FollowsLinksAndGivesThoseThatLeadNowhereAsUnreadable) {
    if (!FollowsSymbolicLinks()) GTEST_SKIP() << "symbolic links are a POSIX matter here";
    ts::TempDir dir;
    Touch(dir / "target.txt", "abc");
    fs::create_symlink(dir / "target.txt", dir / "link.txt");
    fs::create_symlink(dir / "nowhere.txt", dir / "dangling.txt");
    // The link names itself, so following it never reaches a file.
    fs::create_symlink("loop.txt", dir / "loop.txt");
    fs::create_symlink("nowhere.txt", dir / ".hidden.txt");
    const auto entries = Search(dir / "*.txt");
    const std::vector<std::string> names = Names(entries);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{".hidden.txt", "dangling.txt", "link.txt", "loop.txt", "target.txt"}));
    const plat::DirEntry* link = Find(entries, "link.txt");
    ASSERT_TRUE(link);
    // Three bytes is the size of "abc" in the target, not the length of the path stored in the
    // link.
    EXPECT_EQ(link->size, 3u);
    EXPECT_EQ(link->attributes & plat::AttrSystem, 0u);
    EXPECT_EQ(link->state, plat::EntryState::Read);
    for (const char* name : {"dangling.txt", "loop.txt", ".hidden.txt"}) {
        const plat::DirEntry* e = Find(entries, name);
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(e->state, plat::EntryState::Unreadable) << name;
        // The directory bit is in the mask to make sure that an unreadable entry is not taken for
        // a directory.
        EXPECT_EQ(e->attributes & (plat::AttrSystem | plat::AttrDirectory), unsigned{plat::AttrSystem}) << name;
        EXPECT_EQ(e->size, 0u) << name;
    }
    EXPECT_EQ(Find(entries, ".hidden.txt")->attributes & plat::AttrHidden, unsigned{plat::AttrHidden});
    // A directory part that leads nowhere is no missing directory.
    fs::create_symlink(dir / "unmounted", dir / "disk");
    // The / binds before the +, so the wildcard is appended to the link's finished path.
    plat::DirSearch search(dir / "disk" + "/*");
    plat::DirEntry e;
    EXPECT_FALSE(search.Next(e));
    EXPECT_EQ(search.End(), plat::SearchEnd::Unreadable);
}

TEST(DirSearch, CountsAFifoAsASystemFile) {
    if (!HasFifos()) GTEST_SKIP() << "no FIFOs on this system";
    ts::TempDir dir;
    const std::string fifo = dir / "pipe";
    // The quotes keep a blank in the temporary path from splitting the argument for the shell.
    ASSERT_EQ(std::system(("mkfifo '" + fifo + "'").c_str()), 0);
    const auto entries = Search(dir / "p*");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].attributes & (plat::AttrSystem | plat::AttrDirectory), unsigned{plat::AttrSystem});
}

// The reason a search ended, after all its entries.
plat::SearchEnd EndOf(const std::string& pattern, std::size_t& found) {
    plat::DirSearch search(pattern);
    plat::DirEntry e;
    found = 0;
    while (search.Next(e)) ++found;
    return search.End();
}

TEST(DirSearch, TellsNoMatchFromAMissingOrUnreadableDirectory) {
    ts::TempDir dir;
    Touch(dir / "a.txt");
    struct Case {
        std::string pattern;
        plat::SearchEnd end;
        bool entries;
    };
    // 300 characters exceed the 255 that common file systems allow for one name.
    const std::string tooLong(300, 'n');
    // A pattern without a match is still a complete search, while a file used as a directory
    // counts as missing, just like a name that does not exist.
    const Case cases[] = {
        {dir / "*.*", plat::SearchEnd::Complete, true},
        {dir / "*.doc", plat::SearchEnd::Complete, false},
        {dir / "nosuch/*.*", plat::SearchEnd::Missing, false},
        {dir / "a.txt/*.*", plat::SearchEnd::Missing, false},
        {dir / (tooLong + "/*.*"), OverlongNamesAreMissing() ? plat::SearchEnd::Missing : plat::SearchEnd::Unreadable,
         false},
    };
    for (const Case& c : cases) {
        std::size_t found = 0;
        EXPECT_EQ(EndOf(c.pattern, found), c.end) << c.pattern << " error " << plat::LastError();
        EXPECT_EQ(found > 0, c.entries) << c.pattern;
    }
    EXPECT_TRUE(Search(dir / "nosuch/*.*").empty());
    // The search object is already destroyed when the number is read, so its cleanup must leave
    // the error alone. A missing directory gives 3, and a mere lack of matches gives 2.
    EXPECT_EQ(plat::LastError(), plat::err::PathNotFound);
    EXPECT_TRUE(Search(dir / "*.doc").empty());
    EXPECT_EQ(plat::LastError(), plat::err::FileNotFound);
}

TEST(DirSearch, ReportsADirectoryWithoutReadPermissionAsUnreadable) {
    if (ts::IgnoresPermissions() || ts::IsWindowsBuild())
        GTEST_SKIP() << "the running user can read any directory";
    ts::TempDir dir;
    ts::WriteFile(dir / "closed/a.txt", "x");
    // The permissions go last, since the file inside could not be made afterwards.
    fs::permissions(dir / "closed", fs::perms::none);
    std::size_t found = 0;
    EXPECT_EQ(EndOf(dir / "closed/*.*", found), plat::SearchEnd::Unreadable);
    // Restored so that the directory can be emptied when the tree is deleted. The check above is
    // an EXPECT, so this line runs even when it fails.
    fs::permissions(dir / "closed", fs::perms::owner_all);
}

TEST(DirSearch, MarksALinkToADirectoryWithTheReparseBit) {
    if (!FollowsSymbolicLinks()) GTEST_SKIP() << "symbolic links are a POSIX matter here";
    ts::TempDir dir;
    ts::WriteFile(dir / "real/f.txt", "x");
    fs::create_directory_symlink(dir / "real", dir / "link");
    const auto entries = Search(dir / "*");
    const plat::DirEntry* link = Find(entries, "link");
    const plat::DirEntry* real = Find(entries, "real");
    ASSERT_TRUE(link && real);
    EXPECT_EQ(link->attributes & (plat::AttrDirectory | plat::AttrReparse),
              unsigned{plat::AttrDirectory | plat::AttrReparse});
    EXPECT_EQ(real->attributes & plat::AttrReparse, 0u);
    // The single-path query must agree with the search; a failed query counts as no bits and fails
    // here.
    EXPECT_EQ(plat::GetAttributes(dir / "link").value_or(0) & plat::AttrReparse, unsigned{plat::AttrReparse});
    EXPECT_EQ(plat::GetAttributes(dir / "real").value_or(0) & plat::AttrReparse, 0u);
}

}  // namespace
