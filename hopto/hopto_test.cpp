/*
 * Checks HOPTO's batch lines, batch path and failure report by calling the functions directly, so
 * no batch file is written. Table cases use EXPECT and print their input, so one failure does not
 * hide the rest. Error numbers pass through IoErrorCode and then IoErrorText, as they do after a
 * failed write.
 */
#include "hopto/hopto.h"

#include <gtest/gtest.h>

#include "tests/support/conditions.h"

namespace {

using Lines = std::vector<std::string>;

// Only a to z change case, so the bytes E9 and E0 come out as they went in. Percent signs are
// doubled after the split at two characters: "%:x" is cut into "%:" and "x", and the drive line
// becomes "%%:".
TEST(BatchLinesTest, SplitsDriveAndPathAndUpperCasesAsciiLetters) {
    const struct {
        std::string arg;
        Lines lines;
    } cases[] = {
        {"c:\\temp", {"C:", "cd \"\\TEMP\""}},
        {"C:", {"C:", "cd \"\""}},
        {"C:temp", {"C:", "cd \"TEMP\""}},
        {"1:\\x", {"1:", "cd \"\\X\""}},
        {"d:\\My Files\\x\\", {"D:", "cd \"\\MY FILES\\X\\\""}},
        {"e:\\caf\xE9\\\xE0", {"E:", "cd \"\\CAF\xE9\\\xE0\""}},
        {"::", {"::", "cd \"\""}},
        {"d:\\h\\100% done", {"D:", "cd \"\\H\\100%% DONE\""}},
        {"d:\\%comspec%\\%%", {"D:", "cd \"\\%%COMSPEC%%\\%%%%\""}},
        {"%:x", {"%%:", "cd \"X\""}},
        {"d:\\a & b | c ^ <d> 'e'", {"D:", "cd \"\\A & B | C ^ <D> 'E'\""}},
    };
    for (const auto& c : cases) EXPECT_EQ(hopto::BatchLines(c.arg), c.lines) << c.arg;
}

TEST(BatchLinesTest, RejectsArgumentsWithoutColonInSecondPlace) {
    for (const char* arg : {"", "c", "\\\\server\\share", "temp", "D\\temp", ":c"})
        EXPECT_FALSE(hopto::BatchLines(arg)) << arg;
}

// "\":x" has its colon in second place, so only the quote check refuses it. Hex 1f is 31, the
// highest refused code; a space, 32, passes in the first test.
TEST(BatchLinesTest, RejectsDoubleQuotesAndControlCharacters) {
    for (const std::string& arg : std::vector<std::string>{"D:\\H\" & echo INJECTED-1 & rem ", "\":x", "c:\"", "c:\\a\nrd /s /q \\",
                                  "c:\\a\rb", "c:\\a\tb", std::string("c:\\\x1f")})
        EXPECT_FALSE(hopto::BatchLines(arg)) << arg;
}

TEST(BatchLinesTest, LongArgumentIsWrittenWhole) {
    const auto lines = hopto::BatchLines("c:" + std::string(3000, 'x'));
    ASSERT_TRUE(lines);
    EXPECT_EQ((*lines)[1], "cd \"" + std::string(3000, 'X') + "\"");
}

TEST(BatchFilePathTest, IsTheProgramDirectoryPlusTheFileName) {
    EXPECT_EQ(hopto::BatchFilePath("/opt/tools/HOPTO"), "/opt/tools/WayhopTemp.Bat");
    EXPECT_EQ(hopto::BatchFilePath("HOPTO"), "WayhopTemp.Bat");
    const std::string deep = "/" + std::string(250, 'd') + "/HOPTO";
    EXPECT_EQ(hopto::BatchFilePath(deep), "/" + std::string(250, 'd') + "/WayhopTemp.Bat");
}

TEST(BatchFilePathTest, WindowsPathsEndAtBackslashSlashOrDriveColon) {
    if (!ts::HasDrives()) GTEST_SKIP();
    EXPECT_EQ(hopto::BatchFilePath("C:\\Tools\\HOPTO.EXE"), "C:\\Tools\\WayhopTemp.Bat");
    EXPECT_EQ(hopto::BatchFilePath("C:/Tools/HOPTO.EXE"), "C:/Tools/WayhopTemp.Bat");
    // With no separator the drive colon ends the directory part.
    EXPECT_EQ(hopto::BatchFilePath("C:HOPTO.EXE"), "C:WayhopTemp.Bat");
}

// System error 0 becomes code 101 and so "Disk Full". Code 80 prints as 080 because at least three
// digits are shown, while 1392 keeps all four.
TEST(WriteFailureReportTest, ErrorCodesGetTheirTexts) {
    const struct {
        unsigned os;
        const char* text;
    } cases[] = {
        {2, "File not found"},      {3, "Invalid filename"},   {4, "Too many open files"},
        {5, "Access denied"},       {6, "Invalid file handle"}, {32, "Access denied"},
        {0, "Disk Full"},           {19, "Unknown Run-Time error : 150"},
        {80, "Unknown Run-Time error : 080"}, {112, "Unknown Run-Time error : 112"},
        {1392, "Unknown Run-Time error : 1392"},
    };
    for (const auto& c : cases) EXPECT_EQ(hopto::IoErrorText(hopto::IoErrorCode(c.os)), c.text) << c.os;
}

TEST(WriteFailureReportTest, ReportLinesShowAddressTextAndFile) {
    // The address is padded to eight hex digits, so 40ABCD gains two zeros.
    const Lines expected = {"An unhandled exception occurred at 0x0040ABCD :", "Access denied",
                            "  /x/WayhopTemp.Bat", ""};
    EXPECT_EQ(hopto::WriteFailureReport(5, 0x40ABCDu, "/x/WayhopTemp.Bat"), expected);
}

}  // namespace
