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

const std::string k300(300, 'x');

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
};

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
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(reader.AtEnd());
        line = "stale";
        EXPECT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(line, "");
    }
    EXPECT_TRUE(reader.Close());
}

TEST(TextReaderEndTest, LinesLongerThanTheReadBlockAreCutAndFollowedCorrectly) {
    const std::string huge(200000, 'h');
    const std::vector<std::string> expected = {std::string(255, 'h'), "tail"};
    EXPECT_EQ(ReadAll(huge + "\r\ntail"), expected);
}

TEST(TextReaderOpenTest, MissingFileFailsWithFileNotFound) {
    ts::TempDir dir;
    rt::TextReader reader;
    EXPECT_FALSE(reader.Open(dir / "missing.txt"));
    EXPECT_EQ(plat::LastError(), plat::err::FileNotFound);
}

TEST(TextWriteTest, LinesAreWrittenWithCrLf) {
    EXPECT_EQ(rt::CrLfText({}), "");
    EXPECT_EQ(rt::CrLfText({"C:", "cd \"\\TEMP\"", ""}), "C:\r\ncd \"\\TEMP\"\r\n\r\n");
    ts::TempDir dir;
    const std::string path = dir / "out.bat";
    ts::WriteFile(path, "old contents that are longer\r\n");
    ASSERT_TRUE(rt::WriteTextFile(path, {"a", "b"}));
    EXPECT_EQ(ts::ReadFile(path), "a\r\nb\r\n");
}

TEST(TextWriteTest, WritingIntoAMissingDirectoryFailsWithPathNotFound) {
    ts::TempDir dir;
    EXPECT_FALSE(rt::WriteTextFile(dir / "no/out.bat", {"a"}));
    EXPECT_EQ(plat::LastError(), plat::err::PathNotFound);
}

}  // namespace
