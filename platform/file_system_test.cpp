/*
 * Exercises the whole-file and directory operations on real files, each test in its own temporary
 * directory. Tests of a refused copy or move dump the tree after the setup, make the call, check
 * the error number and compare the dump again, so a stray temporary file or a changed target fails
 * them. Copies and moves also need a listed target: Listed builds one from given numbers, Any
 * reads the current one from disk, and an empty one asks for a new file. The last test covers the
 * process's own path and command line.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/dir_search.h"
#include "platform/error.h"
#include "platform/process.h"
#include "tests/support/conditions.h"
#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;

// The expected answer for RawCommandLine in the last test: a value in the Windows build, nothing
// elsewhere.
bool HandsOverRawCommandLine() { return ts::IsWindowsBuild(); }

// The directory's tree, so a failed operation can be shown to have left it alone
// (temporary files included: the dump lists hidden names too).
std::string Tree(const ts::TempDir& dir) { return ts::DumpTree(dir.Path()); }

// Takes local time, as ts::SetTime is given it in these tests, and converts it to the UTC count
// with no fraction of a second. It therefore matches a file whose time was set from the same six
// numbers. The link identity keeps its default.
plat::ListedTarget Listed(std::uint64_t size, int year, int month, int day, int hour, int minute, int second) {
    return plat::ListedFile{size, plat::FileTimeFromUnix(ts::UnixTimeOfLocal(year, month, day, hour, minute, second), 0)};
}

// The file at path as a listing shows it now, or nothing.
plat::ListedTarget Any(const std::string& path) {
    plat::DirSearch search(path);
    plat::DirEntry e;
    // A missing file becomes an empty target, which tells the copy or move to create the name.
    // Calling this right before the operation makes an existing target count as unchanged, so a
    // refusal in the test comes from another rule than the one that answers 80.
    if (!search.Next(e)) return std::nullopt;
    return plat::ListedFile{e.size, e.lastWrite};
}

TEST(GetAttributes, TellsFilesDirectoriesAndReadOnlyApartAndMissingPaths) {
    ts::TempDir dir;
    ts::WriteFile(dir / "f.txt", "x");
    ts::WriteFile(dir / "ro.txt", "x");
    ts::SetReadOnly(dir / "ro.txt", true);
    ts::MakeDirs(dir / "sub");
    // Other attribute bits may be set on an ordinary file, so only these two are compared.
    const unsigned mask = plat::AttrReadOnly | plat::AttrDirectory;
    EXPECT_EQ(plat::GetAttributes(dir / "f.txt").value_or(0xFF) & mask, 0u);
    EXPECT_EQ(plat::GetAttributes(dir / "ro.txt").value_or(0xFF) & mask, unsigned{plat::AttrReadOnly});
    EXPECT_EQ(plat::GetAttributes(dir / "sub").value_or(0xFF) & mask, unsigned{plat::AttrDirectory});
    EXPECT_FALSE(plat::GetAttributes(dir / "missing.txt"));
    EXPECT_EQ(plat::LastError(), plat::err::FileNotFound);
    EXPECT_FALSE(plat::GetAttributes(dir / "nodir/missing.txt"));
    EXPECT_EQ(plat::LastError(), plat::err::PathNotFound);
}

TEST(EraseFile, DeletesAWritableFileAndRefusesAReadOnlyOne) {
    ts::TempDir dir;
    ts::WriteFile(dir / "f.txt", "x");
    ts::WriteFile(dir / "ro.txt", "keep");
    ts::SetReadOnly(dir / "ro.txt", true);
    EXPECT_TRUE(plat::EraseFile(dir / "f.txt"));
    EXPECT_FALSE(ts::Exists(dir / "f.txt"));
    EXPECT_EQ(plat::EraseFile(dir / "ro.txt").Error(), plat::err::AccessDenied);
    EXPECT_EQ(ts::ReadFile(dir / "ro.txt"), "keep");
    // Relies on the deletion above: the same name is now missing and gives 2 instead of 5.
    EXPECT_EQ(plat::EraseFile(dir / "f.txt").Error(), plat::err::FileNotFound);
}

TEST(MakeDir, CreatesOneLevelOnly) {
    ts::TempDir dir;
    EXPECT_TRUE(plat::MakeDir(dir / "a"));
    EXPECT_TRUE(fs::is_directory(dir / "a"));
    // The parent x does not exist; the call must fail with 3 and not make x on the way, which the
    // next line checks.
    EXPECT_EQ(plat::MakeDir(dir / "x/y").Error(), plat::err::PathNotFound);
    EXPECT_FALSE(ts::Exists(dir / "x"));
    EXPECT_EQ(plat::MakeDir(dir / "a").Error(), plat::err::AlreadyExists);
}

TEST(RemoveDir, RemovesOnlyAnEmptyDirectory) {
    ts::TempDir dir;
    ts::MakeDirs(dir / "empty");
    ts::WriteFile(dir / "full/f.txt", "x");
    EXPECT_TRUE(plat::RemoveDir(dir / "empty"));
    EXPECT_FALSE(ts::Exists(dir / "empty"));
    EXPECT_EQ(plat::RemoveDir(dir / "full").Error(), plat::err::DirNotEmpty);
    EXPECT_EQ(ts::ReadFile(dir / "full/f.txt"), "x");
}

TEST(CopyOneFile, ReplacesTheTargetAndKeepsTheSourcesLastWriteTime) {
    ts::TempDir dir;
    ts::WriteFile(dir / "src/a.txt", "new contents");
    ts::SetTime(dir / "src/a.txt", 2003, 4, 5, 6, 7, 8);
    ts::WriteFile(dir / "dst/a.txt", "an older and longer text");
    ts::SetTime(dir / "dst/a.txt", 2001, 1, 1, 0, 0, 0);
    ts::WriteFile(dir / "src/b.txt", "bee");
    ts::MakeDirs(dir / "dst");
    // The old target text is 24 bytes long and its time was set just above, so this listing
    // matches the file and permits the replacement. Changing that text means changing the 24 too.
    ASSERT_TRUE(plat::CopyOneFile(dir / "src/a.txt", dir / "dst/a.txt", Listed(24, 2001, 1, 1, 0, 0, 0)));
    ASSERT_TRUE(plat::CopyOneFile(dir / "src/b.txt", dir / "dst/b.txt", plat::ListedTarget()));
    EXPECT_EQ(ts::ReadFile(dir / "dst/a.txt"), "new contents");
    EXPECT_EQ(ts::TimeOf(dir / "dst/a.txt"), "2003-04-05 06:07:08");
    EXPECT_EQ(ts::ReadFile(dir / "dst/b.txt"), "bee");
    EXPECT_EQ(ts::ReadFile(dir / "src/a.txt"), "new contents");
    // Nothing else is left in the target directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dst"), fs::directory_iterator()), 2);
}

// Stretches of data between long runs of zeros (holes where the file system
// makes them), and zeros to the end: the copy has every byte.
TEST(CopyOneFile, CopiesAFileOfHolesAndDataRegionsByteForByte) {
    // The source is 9 MiB: 4096 bytes of A at the start, 100 of B at 1 MiB + 7, 5000 of C at 3 MiB
    // and a single D in the last byte before 6 MiB. The final 3 MiB are zeros, so a copy that
    // stops after the last data comes out short. The odd offsets put data off the usual block
    // boundaries.
    ts::TempDir dir;
    ts::WriteFile(dir / "src.img", std::string(4096, 'A'));
    fs::resize_file(ts::FsPath(dir / "src.img"), 9 << 20);
    {
        // Opening for both reading and writing keeps the contents; writing alone would truncate
        // the file. The enclosing block closes the stream, so its buffered bytes are in the file
        // before the copy reads it.
        std::fstream f(ts::FsPath(dir / "src.img"), std::ios::in | std::ios::out | std::ios::binary);
        for (const auto& [at, data] : {std::pair<long, std::string>{(1 << 20) + 7, std::string(100, 'B')},
                                       {3 << 20, std::string(5000, 'C')}, {(6 << 20) - 1, "D"}}) {
            f.seekp(at);
            f.write(data.data(), static_cast<std::streamsize>(data.size()));
        }
    }
    ASSERT_TRUE(plat::CopyOneFile(dir / "src.img", dir / "copy.img", std::nullopt));
    const std::string source = ts::ReadFile(dir / "src.img");
    ASSERT_EQ(source.size(), std::size_t{9} << 20);
    // Compared as a plain truth value, so a mismatch does not make the test framework print two 9
    // MiB strings.
    EXPECT_TRUE(ts::ReadFile(dir / "copy.img") == source);
}

TEST(CopyOneFile, CopiesTheReadOnlyAttributeAlong) {
    ts::TempDir dir;
    ts::WriteFile(dir / "ro.txt", "x");
    ts::SetReadOnly(dir / "ro.txt", true);
    ASSERT_TRUE(plat::CopyOneFile(dir / "ro.txt", dir / "copy.txt", Any(dir / "copy.txt")));
    // A failed query counts as 0 here, so a copy that is missing fails the check as well.
    EXPECT_EQ(plat::GetAttributes(dir / "copy.txt").value_or(0) & plat::AttrReadOnly, unsigned{plat::AttrReadOnly});
}

TEST(CopyOneFile, RefusesToCopyAFileOntoItselfUnderAnySpelling) {
    ts::TempDir dir;
    ts::WriteFile(dir / "sub/a.txt", "precious");
    const std::string tree = Tree(dir);
    const char sep = ts::Sep();
    // The paths are joined by hand so that the "." and ".." parts reach the copy as written.
    for (const std::string& target : {dir / "sub/a.txt", dir.Path() + sep + "sub" + sep + "." + sep + "a.txt",
                                      dir.Path() + sep + "sub" + sep + ".." + sep + "sub" + sep + "a.txt"}) {
        // Any lists the source itself under the other spelling, so size and time agree; only the
        // comparison by identity can refuse, with 32.
        EXPECT_EQ(plat::CopyOneFile(dir / "sub/a.txt", target, Any(target)).Error(), plat::err::SharingViolation) << target;
    }
    EXPECT_EQ(Tree(dir), tree);
}

TEST(CopyOneFile, RefusesAReadOnlyTargetAndLeavesItIntact) {
    ts::TempDir dir;
    ts::WriteFile(dir / "a.txt", "new");
    ts::WriteFile(dir / "dst/a.txt", "old");
    ts::SetReadOnly(dir / "dst/a.txt", true);
    const std::string tree = Tree(dir);
    // The target is listed exactly as it stands, so the read-only attribute is what stops the
    // copy: 5, not 80.
    EXPECT_EQ(plat::CopyOneFile(dir / "a.txt", dir / "dst/a.txt", Any(dir / "dst/a.txt")).Error(), plat::err::AccessDenied);
    EXPECT_EQ(Tree(dir), tree);
}

TEST(CopyOneFile, FailsWithoutTraceForAMissingSourceOrTargetDirectory) {
    ts::TempDir dir;
    ts::WriteFile(dir / "a.txt", "x");
    ts::WriteFile(dir / "dst/old.txt", "old");
    const std::string tree = Tree(dir);
    // Three causes with three numbers: a missing source gives 2, a missing target directory 3, and
    // a directory in the target's place 5. The tree is compared once after all of them, so a trace
    // left by one call is caught at the end.
    EXPECT_EQ(plat::CopyOneFile(dir / "missing.txt", dir / "dst/old.txt", Any(dir / "dst/old.txt")).Error(), plat::err::FileNotFound);
    EXPECT_EQ(plat::CopyOneFile(dir / "a.txt", dir / "nodir/a.txt", Any(dir / "nodir/a.txt")).Error(), plat::err::PathNotFound);
    EXPECT_EQ(plat::CopyOneFile(dir / "a.txt", dir / "dst", Any(dir / "dst")).Error(), plat::err::AccessDenied);
    EXPECT_EQ(Tree(dir), tree);
}

TEST(MoveOneFile, ReplacesTheTargetAndRemovesTheSource) {
    ts::TempDir dir;
    ts::WriteFile(dir / "a.txt", "moved");
    ts::SetTime(dir / "a.txt", 2010, 1, 2, 3, 4, 6);
    ts::WriteFile(dir / "dst/a.txt", "replaced");
    ASSERT_TRUE(plat::MoveOneFile(dir / "a.txt", dir / "dst/a.txt", Any(dir / "dst/a.txt")));
    EXPECT_FALSE(ts::Exists(dir / "a.txt"));
    EXPECT_EQ(ts::ReadFile(dir / "dst/a.txt"), "moved");
    // The time was set on the source, so finding it here shows that the move carried it along.
    EXPECT_EQ(ts::TimeOf(dir / "dst/a.txt"), "2010-01-02 03:04:06");
}

TEST(MoveOneFile, FailsWhenTheTargetDirectoryIsMissingOrTheTargetReadOnly) {
    ts::TempDir dir;
    ts::WriteFile(dir / "a.txt", "x");
    ts::WriteFile(dir / "dst/a.txt", "old");
    ts::SetReadOnly(dir / "dst/a.txt", true);
    const std::string tree = Tree(dir);
    // Nothing can be listed in a directory that does not exist, hence the empty target; the next
    // call lists the read-only file, so that 80 cannot come first.
    EXPECT_EQ(plat::MoveOneFile(dir / "a.txt", dir / "nodir/a.txt", std::nullopt).Error(), plat::err::PathNotFound);
    EXPECT_EQ(plat::MoveOneFile(dir / "a.txt", dir / "dst/a.txt", Any(dir / "dst/a.txt")).Error(), plat::err::AccessDenied);
    EXPECT_EQ(Tree(dir), tree);
}

// Every way a target may be there that the caller did not list, or no longer
// as listed: the copy and the move fail with 80 and touch nothing.
TEST(CopyAndMove, NeverReplaceAFileThatWasNotListedOrChangedSinceListed) {
    ts::TempDir dir;
    ts::WriteFile(dir / "a.txt", "new");
    ts::WriteFile(dir / "dst/a.txt", "someone else's");
    ts::SetTime(dir / "dst/a.txt", 2020, 5, 6, 7, 8, 10);
    const std::string tree = Tree(dir);
    struct Case {
        const char* what;
        plat::ListedTarget listed;
    };
    // The target holds 14 bytes and was last written at second 10. The second case has the right
    // time but size 3, the third the right size but second 14, so each shows that one differing
    // value is enough to refuse.
    for (const Case& c : {Case{"not listed", std::nullopt}, Case{"listed with another size", Listed(3, 2020, 5, 6, 7, 8, 10)},
                          Case{"listed with another time", Listed(14, 2020, 5, 6, 7, 8, 14)}}) {
        EXPECT_EQ(plat::CopyOneFile(dir / "a.txt", dir / "dst/a.txt", c.listed).Error(), plat::err::FileExists) << c.what;
        EXPECT_EQ(plat::MoveOneFile(dir / "a.txt", dir / "dst/a.txt", c.listed).Error(), plat::err::FileExists) << c.what;
        EXPECT_EQ(Tree(dir), tree) << c.what;
    }
    // As listed, it is replaced.
    ASSERT_TRUE(plat::CopyOneFile(dir / "a.txt", dir / "dst/a.txt", Listed(14, 2020, 5, 6, 7, 8, 10)));
    EXPECT_EQ(ts::ReadFile(dir / "dst/a.txt"), "new");
}

TEST(CopyAndMove, ListedTargetThatWentMeanwhileIsCreatedAnew) {
    ts::TempDir dir;
    ts::WriteFile(dir / "a.txt", "A");
    ts::WriteFile(dir / "b.txt", "B");
    ts::MakeDirs(dir / "dst");
    // No file was ever at this name, which to the call looks the same as a listed file that has
    // since been deleted; the 9 bytes and the date are never matched against anything.
    ASSERT_TRUE(plat::CopyOneFile(dir / "a.txt", dir / "dst/a.txt", Listed(9, 2020, 1, 1, 0, 0, 0)));
    ASSERT_TRUE(plat::MoveOneFile(dir / "b.txt", dir / "dst/b.txt", Listed(9, 2020, 1, 1, 0, 0, 0)));
    EXPECT_EQ(ts::ReadFile(dir / "dst/a.txt"), "A");
    EXPECT_EQ(ts::ReadFile(dir / "dst/b.txt"), "B");
    EXPECT_FALSE(ts::Exists(dir / "b.txt"));
}

TEST(MoveOneFile, RefusesToMoveAFileOntoItself) {
    ts::TempDir dir;
    ts::WriteFile(dir / "sub/a.txt", "precious");
    const std::string tree = Tree(dir);
    const char sep = ts::Sep();
    const std::string again = dir.Path() + sep + "sub" + sep + "." + sep + "a.txt";
    EXPECT_EQ(plat::MoveOneFile(dir / "sub/a.txt", again, Any(again)).Error(), plat::err::SharingViolation);
    EXPECT_EQ(Tree(dir), tree);
    EXPECT_TRUE(plat::SameFile(dir / "sub/a.txt", again));
    // A path that cannot be reached makes the answer false, so false alone does not prove that two
    // files differ.
    EXPECT_FALSE(plat::SameFile(dir / "sub/a.txt", dir / "sub/missing.txt"));
}

TEST(RemoveLeftoverTemporaries, RemovesOnlyTheNamesACopyMakes) {
    ts::TempDir dir;
    // The names a copy makes are ".~tf" and four hex digits: 0a1f and ffff fit. The others each
    // miss by one thing: three digits, five digits, letters that are not hex, no leading dot, or
    // an unrelated name.
    for (const char* name : {".~tf0a1f", ".~tfffff", ".~tf0a1", ".~tf0a1f0", ".~tfXYZW", "~tf0a1f", "keep.txt"})
        ts::WriteFile(dir / name, "x");
    // The directory is passed with a separator at its end, and the count must equal the two
    // matching names.
    EXPECT_EQ(plat::RemoveLeftoverTemporaries(dir.Path() + ts::Sep()), 2);
    for (const char* name : {".~tf0a1f", ".~tfffff"}) EXPECT_FALSE(ts::Exists(dir / name)) << name;
    for (const char* name : {".~tf0a1", ".~tf0a1f0", ".~tfXYZW", "~tf0a1f", "keep.txt"})
        EXPECT_TRUE(ts::Exists(dir / name)) << name;
}

TEST(SameDirectory, ComparesByIdentityNotBySpelling) {
    ts::TempDir dir;
    ts::MakeDirs(dir / "one/inner");
    ts::MakeDirs(dir / "two");
    ts::WriteFile(dir / "f.txt", "x");
    const char sep = ts::Sep();
    const std::string one = dir / "one";
    // Depends on the directory the tests are started from; the later check prints this path when
    // it fails.
    const std::string relative = fs::relative(one, fs::current_path()).string();
    EXPECT_TRUE(plat::SameDirectory(one, one + sep + "."));
    EXPECT_TRUE(plat::SameDirectory(one, one + sep + "inner" + sep + ".."));
    EXPECT_TRUE(plat::SameDirectory(relative, one)) << relative;
    EXPECT_FALSE(plat::SameDirectory(one, dir / "two"));
    EXPECT_FALSE(plat::SameDirectory(one, dir / "missing"));
    // The same existing path twice is still false, because it names a file and only directories
    // count.
    EXPECT_FALSE(plat::SameDirectory(dir / "f.txt", dir / "f.txt"));
}

TEST(Process, KnowsItsOwnProgramFileAndCommandLine) {
    const std::string self = plat::ProgramFilePath();
    // Tied to the name of the test program: building it under a name without "platform_tests"
    // fails this check and the one on the command line below.
    EXPECT_NE(self.find("platform_tests"), std::string::npos) << self;
    EXPECT_TRUE(fs::is_regular_file(self)) << self;
    EXPECT_TRUE(fs::path(self).is_absolute()) << self;
    const auto line = plat::RawCommandLine();
    EXPECT_EQ(line.has_value(), HandsOverRawCommandLine());
    // Where no raw command line is handed over there is nothing to search, and the check above has
    // already covered that case.
    if (line) {
        EXPECT_NE(line->find("platform_tests"), std::string::npos) << *line;
    }
}

}  // namespace
