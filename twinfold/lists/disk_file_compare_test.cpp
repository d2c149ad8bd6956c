/*
 * Runs DiskFileCompare on pairs of files written to a temporary directory and checks both its
 * result and the exact text it prints. The two table tests write a pair, pass the listed sizes,
 * capture the output and compare; one keeps listed and real sizes equal, the other lets them part.
 * The remaining tests cover quiet output, missing files, a directory, and pipes or devices.
 * Options are set before the call, since DiskFileCompare takes no option as an argument.
 */
#include "twinfold/lists/disk_file_compare.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/conditions.h"
#include "tests/support/lists_test_support.h"
#include "tests/support/run.h"

namespace {

// A string rather than a char, so that the tables can join it to other text; hex 1a is 26, the
// value of CtrlZChar.
const std::string Z(1, '\x1a');
const std::string Failed = "Failed to match because extra char not CtrlZ.\n";

// Equal n and fill give equal contents, so two separate calls can stand for two identical files.
// The digits keep one block from looking like the next, which a plain run of one letter would not.
std::string Block(std::size_t n, char fill = 'b') {
    std::string s(n, fill);
    // With a step of 4093 the digits run '0', '3', '6', '9' at offsets 0, 4093, 8186, 12279. The
    // step does not divide the block size, so the digits fall at other offsets in the second block
    // than in the first.
    for (std::size_t i = 0; i < n; i += 4093) s[i] = static_cast<char>('0' + i % 10);
    return s;
}

// The lengths of the two strings also serve as the listed sizes, so a row here cannot describe a
// file that changed after it was listed; the last test has a row type of its own for that.
struct CompareCase {
    const char* what;
    std::string first, second;
    bool ctrlZ;
    CompareResult expected;
    std::string extraOutput;  // after the "Comparing file" line
};

class CompareTest : public lt::ListsTest {};

TEST_F(CompareTest, ContentsDecideWithTheCtrlZRuleOnWholeFiles) {
    const std::size_t B = CompareBlockSize;
    const std::string big = Block(B);
    std::string bigLastDiffers = big;
    // Offset 1048575, the last byte of the first block, holds the fill 'b' until here, so this is
    // a real difference and the only one.
    bigLastDiffers.back() = 'X';
    // The extra-byte line depends on the sizes and the last byte, not on the bytes before:
    // "0123456789" against "0123456780X" is 10 bytes against 11, differs at offset 9, and still
    // expects the line. Two extra bytes differ without it. Rows built on big.substr(1) put the
    // Ctrl-Z at the very end of a full block, those built on big put it alone in the next one.
    const CompareCase cases[] = {
        {"two empty files", "", "", false, ContentsEqual, ""},
        {"identical", "hello", "hello", false, ContentsEqual, ""},
        {"one byte differs", "hello", "hellO", false, ContentsDiffer, ""},
        {"identical, exactly one block", big, big, false, ContentsEqual, ""},
        {"identical, two and a half blocks", Block(B * 5 / 2), Block(B * 5 / 2), false, ContentsEqual, ""},
        {"the last byte of a block differs", big + "tail", bigLastDiffers + "tail", false, ContentsDiffer, ""},
        {"a Ctrl-Z inside both is an ordinary byte", "a" + Z + "b", "a" + Z + "b", true, ContentsEqual, ""},
        {"extra Ctrl-Z without /ctrlz", "hello", "hello" + Z, false, ContentsDiffer, ""},
        {"extra Ctrl-Z second", "hello", "hello" + Z, true, ContentsEqual, ""},
        {"extra Ctrl-Z first", "hello" + Z, "hello", true, ContentsEqual, ""},
        {"extra Ctrl-Z after an empty file", "", Z, true, ContentsEqual, ""},
        {"extra byte not Ctrl-Z", "hello", "hellox", true, ContentsDiffer, Failed},
        {"extra Ctrl-Z but an earlier byte differs", "hello", "hellO" + Z, true, ContentsDiffer, ""},
        {"extra byte not Ctrl-Z and an earlier byte differs", "0123456789", "0123456780X", true,
         ContentsDiffer, Failed},
        {"two extra bytes", "hello", "hello" + Z + Z, true, ContentsDiffer, ""},
        {"extra Ctrl-Z alone in the next block", big, big + Z, true, ContentsEqual, ""},
        {"extra Ctrl-Z alone in the next block, first", big + Z, big, true, ContentsEqual, ""},
        {"extra other byte alone in the next block", big, big + "x", true, ContentsDiffer, Failed},
        {"extra Ctrl-Z ending a full block", big.substr(1), big.substr(1) + Z, true, ContentsEqual, ""},
        {"a Ctrl-Z ending a block and more after it", big.substr(1), big.substr(1) + Z + "more", true,
         ContentsDiffer, ""},
        {"files far apart in size", "hello", big, true, ContentsDiffer, ""},
    };
    for (const auto& c : cases) {
        ts::TempDir dir;
        ts::WriteFile(dir / "one", c.first);
        ts::WriteFile(dir / "two", c.second);
        // Set in each round, so that the value of the row before does not carry over.
        Options().CtrlZ = c.ctrlZ;
        lt::CoutCapture out;
        EXPECT_EQ(DiskFileCompare(dir / "one", c.first.size(), dir / "two", c.second.size()), c.expected) << c.what;
        EXPECT_EQ(out.Text(), "Comparing file " + (dir / "one") + " with " + (dir / "two") + "\n" + c.extraOutput)
            << c.what;
    }
}

// The sizes 3 and 4 leave one extra byte, 'd', so the pair gets as far as the Ctrl-Z rule and its
// line.
TEST_F(CompareTest, QuietDropsTheComparingLineButNotTheCtrlZLine) {
    ts::TempDir dir;
    ts::WriteFile(dir / "one", "abc");
    ts::WriteFile(dir / "two", "abcd");
    Options().Quiet = true;
    Options().CtrlZ = true;
    lt::CoutCapture out;
    EXPECT_EQ(DiskFileCompare(dir / "one", 3, dir / "two", 4), ContentsDiffer);
    EXPECT_EQ(out.Text(), Failed);
}

TEST_F(CompareTest, FileThatCannotBeOpenedIsNamedInAWarning) {
    ts::TempDir dir;
    ts::WriteFile(dir / "present", "");
    const std::string present = dir / "present", gone = dir / "gone";
    Options().Quiet = true;
    {
        // Each call has a capture in a scope of its own, so the text compared holds the lines of
        // that call alone.
        lt::CoutCapture out;
        // Both listed sizes are 0, so there is no byte to compare; the missing file must be
        // reported all the same and not pass as an equal empty one.
        EXPECT_EQ(DiskFileCompare(gone, 0, present, 0), ContentsUnreadable);
        EXPECT_EQ(out.Text(), "WARNING: Could not read file " + gone + "\n");
    }
    {
        lt::CoutCapture out;
        EXPECT_EQ(DiskFileCompare(present, 0, gone, 0), ContentsUnreadable);
        EXPECT_EQ(out.Text(), "WARNING: Could not read file " + gone + "\n");
    }
    {
        lt::CoutCapture out;
        // With both files missing, one warning is expected, and it names the first.
        EXPECT_EQ(DiskFileCompare(gone, 0, gone + "2", 0), ContentsUnreadable);
        EXPECT_EQ(out.Text(), "WARNING: Could not read file " + gone + "\n");
    }
    // A directory opens on POSIX but cannot be read; on Windows it does not open.
    ts::MakeDirs(dir / "sub");
    lt::CoutCapture out;
    // The listed size of 4 calls for bytes to be read, which a directory cannot give. The same
    // path on both sides must not count as equal to itself.
    EXPECT_EQ(DiskFileCompare(dir / "sub", 4, dir / "sub", 4), ContentsUnreadable);
    EXPECT_EQ(out.Text(), "WARNING: Could not read file " + (dir / "sub") + "\n");
}

// A listed file that is by now a pipe without a writer, or a device that
// gives bytes without end, is never read: the open does not wait, and the
// pair is neither equal nor different.
TEST_F(CompareTest, APipeOrDeviceInPlaceOfAListedFileIsUnreadableAtOnce) {
    if (!ts::HasPipesAndDevices()) GTEST_SKIP() << "no pipes or device links here";
    ts::TempDir dir;
    // Ten zero bytes are just what the first ten bytes of /dev/zero would be, so a comparison that
    // did read the device would answer equal and fail the test.
    ts::WriteFile(dir / "plain", std::string(10, '\0'));
    const ts::RunResult made = ts::Run("/usr/bin/mkfifo", {dir / "pipe"}, dir.Path());
    ASSERT_EQ(made.exitCode, 0) << made.output;
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    Options().Quiet = true;
    for (const char* special : {"pipe", "zero"}) {
        // Both orders are tried, as either side may be the special file. An open that waited for a
        // writer on the pipe would hang the test here rather than fail it.
        for (const bool specialFirst : {true, false}) {
            const std::string a = dir / (specialFirst ? special : "plain"), b = dir / (specialFirst ? "plain" : special);
            lt::CoutCapture out;
            EXPECT_EQ(DiskFileCompare(a, 10, b, 10), ContentsUnreadable) << special;
            EXPECT_EQ(out.Text(), "WARNING: Could not read file " + (dir / special) + "\n") << special;
        }
    }
}

// The list's sizes bound the reading: a file that has shrunk since is not the
// file listed, and what a file has grown by is not read.
// A file that is no longer as long as it was listed is not the file listed:
// it is neither equal nor different, or a file grown since could be taken
// for equal and its new data deleted with it.
TEST_F(CompareTest, AFileNotOfItsListedSizeIsNeitherEqualNorDifferent) {
    const std::size_t B = CompareBlockSize;
    // Contents and listed sizes are given apart. "hello world" listed with 5 bytes agrees with
    // "hello" over those 5, so only a check for further data can tell that it has grown. In the
    // row where both have grown, the first B bytes agree as well, and the one warning names the
    // first file.
    const struct {
        const char* what;
        std::string first, second;
        std::uint64_t listedFirst, listedSecond;
        CompareResult expected;
        const char* warns;  // the file named in the warning, or ""
    } cases[] = {
        {"second shorter than listed", "hello", "hell", 5, 5, ContentsUnreadable, "two"},
        {"second shorter than listed, past a block", Block(B + 9), Block(B), B + 9, B + 9, ContentsUnreadable, "two"},
        {"second grown past the listed size", "hello", "hello world", 5, 5, ContentsUnreadable, "two"},
        {"both grown past a whole block", Block(B) + "a", Block(B) + "b", B, B, ContentsUnreadable, "one"},
        {"both as listed, a whole block", Block(B), Block(B), B, B, ContentsEqual, ""},
    };
    Options().Quiet = true;
    for (const auto& c : cases) {
        ts::TempDir dir;
        ts::WriteFile(dir / "one", c.first);
        ts::WriteFile(dir / "two", c.second);
        lt::CoutCapture out;
        EXPECT_EQ(DiskFileCompare(dir / "one", c.listedFirst, dir / "two", c.listedSecond), c.expected) << c.what;
        // Quiet removes the "Comparing file" line, so an equal pair must print nothing at all.
        EXPECT_EQ(out.Text(), *c.warns ? "WARNING: Could not read file " + (dir / c.warns) + "\n" : "")
            << c.what;
    }
}

}  // namespace
