/*
 * Checks the text reader and writer against real files in temporary directories. The line cases
 * come from a table: ReadAll writes the bytes to a file, reads them back by asking AtEnd before
 * each ReadLine, and the test compares the lines it collected. The tests of words, byte-order
 * marks and behaviour at the end drive a TextReader directly, because ReadAll shows only the
 * lines. The writing tests check the exact text, or the error that the result holds.
 */
#include "runtime/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "tests/support/fixture.h"

namespace {

// Every line the reader gives until it reports the end (at most 20, so a
// reader that never ends fails instead of hanging).
std::vector<std::string> ReadAll(const std::string& contents) {
    ts::TempDir dir;
    const std::string path = dir / "t.txt";
    ts::WriteFile(path, contents);
    rt::TextReader reader;
    // An ASSERT_TRUE would return without a value, which a function that returns the lines cannot
    // do, so a failure is recorded and the reading goes on.
    EXPECT_TRUE(reader.Open(path));
    std::vector<std::string> lines;
    while (!reader.AtEnd() && lines.size() < 20) {
        std::string line;
        EXPECT_TRUE(reader.ReadLine(line));
        lines.push_back(line);
    }
    EXPECT_TRUE(reader.Close());
    return lines;
}

struct ReadCase {
    const char* name;
    std::string contents;
    std::vector<std::string> lines;
};

class TextReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextReaderTest, GivesTheLines) {
    EXPECT_EQ(ReadAll(GetParam().contents), GetParam().lines);
}

// Stands before kReadCases because the table copies it while it is being initialized, and globals
// of one file are initialized in the order they are defined.
const std::string k300(300, 'x');

// Literals are split after an escape where the next character is a hex digit: "\x1ab" would be
// read as one escape. In MixedEnds the LF ends "d", the CR after it ends an empty line, and "e" is
// the last line without a line end.
const ReadCase kReadCases[] = {
    {"EmptyFile", "", {}},
    {"CrLfEnds", "a\r\nb\r\n", {"a", "b"}},
    {"LfEnds", "a\nb\n", {"a", "b"}},
    {"CrEnds", "a\rb\r", {"a", "b"}},
    {"MixedEnds", "a\r\nb\nc\rd\n\re", {"a", "b", "c", "d", "", "e"}},
    {"LfCrIsTwoLineEnds", "a\n\rb", {"a", "", "b"}},
    {"CrCrLfIsTwoLineEnds", "a\r\r\nb", {"a", "", "b"}},
    {"LastLineWithoutLineEnd", "a\r\nlast", {"a", "last"}},
    {"EmptyLinesCount", "\r\n\r\nx", {"", "", "x"}},
    {"CtrlZAtLineStartEndsTheFile", "a\r\n\x1a" "b\r\nc\r\n", {"a"}},
    {"CtrlZFirstMakesTheFileEmpty", "\x1a" "abc", {}},
    {"CtrlZMidLineIsOrdinary", "a\x1a" "b\r\nc", {"a\x1a" "b", "c"}},
    {"CtrlZAtLineEndIsOrdinary", "a\x1a\r\nc", {"a\x1a", "c"}},
    {"TabsAndSpacesStay", "  \ta b \r\n", {"  \ta b "}},
    {"LongLineIsCutAndItsRestSkipped", k300 + "\r\nnext\r\n", {std::string(255, 'x'), "next"}},
    {"LongLineWithLfEnd", k300 + "\nnext", {std::string(255, 'x'), "next"}},
    {"LongLineWithCrEnd", k300 + "\rnext", {std::string(255, 'x'), "next"}},
    {"LongLastLine", "a\r\n" + k300, {"a", std::string(255, 'x')}},
    {"Line255IsKeptWhole", std::string(255, 'y') + "\r\nz", {std::string(255, 'y'), "z"}},
    {"Utf8MarkIsSkipped", "\xEF\xBB\xBF" "a\r\nb", {"a", "b"}},
    {"Utf8MarkAloneIsAnEmptyFile", "\xEF\xBB\xBF", {}},
    {"CtrlZAfterTheUtf8MarkEndsTheFile", "\xEF\xBB\xBF\x1a" "a", {}},
    {"Utf8MarkLaterIsText", "a\r\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
    {"PartOfAUtf8MarkIsText", "\xEF\xBB" "a", {"\xEF\xBB" "a"}},
    {"Utf8MarkWithACutLine", "\xEF\xBB\xBF" + k300, {std::string(255, 'x')}},
};

// The name becomes part of the test's name, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, TextReaderTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextReaderEndTest, ReadingAtTheEndGivesEmptyLines) {
    ts::TempDir dir;
    ts::WriteFile(dir / "t.txt", "only\r\n\x1a" "after");
    rt::TextReader reader;
    ASSERT_TRUE(reader.Open(dir / "t.txt"));
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "only");
    // The second round shows that the first consumed nothing: had ReadLine taken the Ctrl-Z, AtEnd
    // would now be false and the line would be "after".
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(reader.AtEnd());
        line = "stale";
        EXPECT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(line, "");
    }
    EXPECT_TRUE(reader.Close());
}

TEST(TextReaderEndTest, LinesLongerThanTheReadBlockAreCutAndFollowedCorrectly) {
    // The 199745 characters past the limit must be skipped up to the CR LF, or they would come
    // back as more lines before "tail".
    const std::string huge(200000, 'h');
    const std::vector<std::string> expected = {std::string(255, 'h'), "tail"};
    EXPECT_EQ(ReadAll(huge + "\r\ntail"), expected);
}

TEST(TextReaderWordTest, FirstWordAfterAnyBlanksAndLineEnds) {
    // An empty word can mean that there was none or that it was too long, and only tooLong tells
    // which: 255 sevens come back whole, 256 come back empty with tooLong set.
    const struct {
        std::string contents, word;
        bool tooLong;
    } cases[] = {
        {"", "", false},
        {" \t\r\n", "", false},
        {"12", "12", false},
        {"\r\n \t\r\n  1 more\r\n9", "1", false},
        {std::string(300, ' ') + "3", "3", false},
        {std::string(300, '\n') + "3\r\n", "3", false},
        {"6\x1a", "6", false},
        {"6\x1a" "5", "6", false},
        {"  \x1a" "5", "", false},
        {"\xEF\xBB\xBF" "42\r\n", "42", false},
        {"2x y", "2x", false},
        {std::string(255, '7') + " 1", std::string(255, '7'), false},
        {std::string(256, '7') + " 1", "", true},
        {std::string(200000, '0'), "", true},
    };
    ts::TempDir dir;
    for (const auto& c : cases) {
        ts::WriteFile(dir / "t.dat", c.contents);
        rt::TextReader reader;
        ASSERT_TRUE(reader.Open(dir / "t.dat"));
        std::string word = "stale";
        // Starts as the opposite of the expected value, so a ReadWord that leaves it unset fails.
        bool tooLong = !c.tooLong;
        EXPECT_TRUE(reader.ReadWord(word, tooLong));
        // Cut to 40 characters because the longest contents have 200000.
        EXPECT_EQ(word, c.word) << c.contents.substr(0, 40);
        EXPECT_EQ(tooLong, c.tooLong) << c.contents.substr(0, 40);
        EXPECT_TRUE(reader.Close());
    }
}

TEST(TextReaderOpenTest, Utf16MarksAreToldInEitherByteOrder) {
    // The mark counts only when it is complete and at the first byte: a lone FF, or FF FE after an
    // "a", is not UTF-16.
    const std::pair<std::string, bool> cases[] = {
        {"\xFF\xFE" "a\0", true}, {"\xFE\xFF\0" "a", true}, {"\xFF\xFE", true},
        {"\xEF\xBB\xBF" "a", false}, {"\xFF" "a", false}, {"a\xFF\xFE", false}, {"", false},
    };
    ts::TempDir dir;
    for (const auto& [contents, utf16] : cases) {
        ts::WriteFile(dir / "t.txt", contents);
        rt::TextReader reader;
        ASSERT_TRUE(reader.Open(dir / "t.txt"));
        EXPECT_EQ(reader.IsUtf16(), utf16) << contents;
        EXPECT_TRUE(reader.Close());
    }
}

TEST(TextReaderOpenTest, MissingFileFailsWithFileNotFound) {
    ts::TempDir dir;
    rt::TextReader reader;
    EXPECT_EQ(reader.Open(dir / "missing.txt").Error(), plat::err::FileNotFound);
}

TEST(TextWriteTest, LinesAreWrittenWithCrLf) {
    EXPECT_EQ(rt::CrLfText({}), "");
    EXPECT_EQ(rt::CrLfText({"C:", "cd \"\\TEMP\"", ""}), "C:\r\ncd \"\\TEMP\"\r\n\r\n");
    ts::TempDir dir;
    const std::string path = dir / "out.bat";
    // Longer than the six bytes written next, so any old text left behind would show.
    ts::WriteFile(path, "old contents that are longer\r\n");
    ASSERT_TRUE(rt::WriteTextFile(path, {"a", "b"}));
    EXPECT_EQ(ts::ReadFile(path), "a\r\nb\r\n");
}

TEST(TextWriteTest, WritingIntoAMissingDirectoryFailsWithPathNotFound) {
    ts::TempDir dir;
    EXPECT_EQ(rt::WriteTextFile(dir / "no/out.bat", {"a"}).Error(), plat::err::PathNotFound);
}

}  // namespace
