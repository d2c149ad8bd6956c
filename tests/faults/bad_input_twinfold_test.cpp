// Twinfold given control files and argument vectors far outside the usual:
// huge, binary, full of NUL bytes, with endless lines or mixed line ends.
// Each run ends with its message and exit code, in bounded memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/faults/bad_input.h"
#include "tests/faults/fault_runner.h"
#include "tests/faults/trees.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace {

constexpr std::size_t Huge = 100u << 20;

using ft::Lines;

// "l" holds one file, "r" is empty.
class BadTwinfoldInput : public ::testing::Test {
protected:
    void SetUp() override {
        ts::WriteFile(dir / "l/a.txt", "a");
        ts::MakeDirs(dir / "r");
    }
    ft::Outcome RunControl(const std::string& contents) {
        ts::WriteFile(dir / "ctl", contents);
        ft::Outcome r = ft::RunProgram("TWINFOLD_EXE", {"@ctl", "List1", "All1"}, dir.Path());
        // A failing case keeps its directory; not a huge input that the test makes again.
        if (contents.size() > (1u << 20)) std::filesystem::remove(dir / "ctl");
        return r;
    }
    const std::string listing = Lines({"**************** In directory l/*.*:", "a.txt               "});
    ts::TempDir dir;
};

TEST_F(BadTwinfoldInput, AMillionCharacterControlLineIsReadWholeAndSoAreTheLinesAfterIt) {
    // The long pair names a mask that matches nothing; the next pair lists "l".
    const ft::Outcome r = RunControl(std::string(1000000, 'x') + "\tr\nl/*.*\tr\n");
    EXPECT_EQ(r.output, listing);
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(BadTwinfoldInput, AControlFileOfNulBytesIsOneEmptyLineThatIsSkipped) {
    // A text ends at its first NUL: the line is empty, so it is skipped silently.
    const ft::Outcome r = RunControl(std::string(Huge, '\0'));
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_LT(r.peakKiB, ft::MemoryBoundKiB);
}

TEST_F(BadTwinfoldInput, AHugeControlFileOfPairsIsReadInBoundedMemoryAndHaltsAtItsFirstBadPair) {
    std::string contents;
    contents.reserve(Huge + 64);
    while (contents.size() < Huge) contents += "l/*.*\tnowhere\n";
    const ft::Outcome r = RunControl(contents);
    EXPECT_EQ(r.output, ft::HaltLines("Second parameter must be a directory.")) << r.output.substr(0, 300);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_LT(r.peakKiB, ft::MemoryBoundKiB);
}

TEST_F(BadTwinfoldInput, BinaryControlLinesAreWarnedAboutByteForByteUpToTheirFirstNul) {
    // Lines of bytes other than tab, line feed, carriage return and Ctrl-Z;
    // a Ctrl-Z ends the file, so the pair after it is never read.
    const std::string noise = ft::PseudoRandomBytes(400000, 5);
    std::string contents, expected;
    std::string line;
    for (unsigned char c : noise) {
        if (c == '\t' || c == '\r' || c == 26) continue;
        if (c == '\n' || line.size() == 150) {
            contents += line + "\n";
            const std::string text = line.substr(0, line.find('\0'));
            if (text.size() >= 3) expected += Lines({"WARNING: Could not parse " + text});
            line.clear();
            continue;
        }
        line += static_cast<char>(c);
    }
    contents += "\x1al/*.*\tr\n";
    const ft::Outcome r = RunControl(contents);
    EXPECT_EQ(r.output, expected);
    EXPECT_EQ(r.exitCode, 2);
}

TEST_F(BadTwinfoldInput, MixedLineEndsSplitOnlyAtLineFeeds) {
    // Carriage returns are dropped: "r\rq" is the side-2 text "rq".
    const ft::Outcome r = RunControl("l/*.*\tr\r\nno tab\n\rl/*.*\tr\rq\n\n\r\r");
    EXPECT_EQ(r.output, Lines({"WARNING: Could not parse no tab"}) + listing +
                            ft::HaltLines("Second parameter must be a directory."));
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(BadTwinfoldInput, ThousandsOfSwitchesAreReadLikeOne) {
    std::vector<std::string> args = {"l/*.*", "r", "List1"};
    args.insert(args.end(), 3000, "/q");
    args.push_back("All1");
    const ft::Outcome r = ft::RunProgram("TWINFOLD_EXE", args, dir.Path());
    EXPECT_EQ(r.output, listing);
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(BadTwinfoldInput, ThousandsOfFileMarkersEndWithOneHalt) {
    std::vector<std::string> args = {"l/*.*", "r", "List1"};
    args.insert(args.end(), 3000, "All1");
    args.push_back("Bogus1");
    const ft::Outcome r = ft::RunProgram("TWINFOLD_EXE", args, dir.Path());
    EXPECT_NE(ft::HaltMessage(r.output), "(no halt)") << r.output.substr(0, 300);
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(BadTwinfoldInput, AnEndlessActionWordEndsWithOneHalt) {
    const std::string word = std::string(ft::LongestArgument(), 'Q') + "1";
    const ft::Outcome r = ft::RunProgram("TWINFOLD_EXE", {"l/*.*", "r", word}, dir.Path());
    const std::string message = ft::HaltMessage(r.output);
    EXPECT_NE(message, "(no halt)") << r.output.substr(0, 300);
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(BadTwinfoldInput, AnEndlessSideTextTouchesNothing) {
    const std::string side = "l/" + std::string(ft::LongestArgument(), 'x');
    const ft::Outcome r = ft::RunProgram("TWINFOLD_EXE", {side, "r", "Copy1", "All1"}, dir.Path());
    // Nothing matches: either the run ends quietly or it refuses the text.
    if (r.exitCode == 0)
        EXPECT_EQ(r.output, "");
    else
        EXPECT_NE(ft::HaltMessage(r.output), "(no halt)") << r.output.substr(0, 300);
    EXPECT_TRUE(ft::FilesUnder(dir / "r").empty());
    EXPECT_EQ(ts::ReadFile(dir / "l/a.txt"), "a");
}

}  // namespace
