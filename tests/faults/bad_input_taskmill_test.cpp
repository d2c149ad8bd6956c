// Taskmill given task lists and templates far outside the usual: huge,
// binary, full of NUL bytes, with endless lines or mixed line ends. Each run
// performs its task or ends with its message, in bounded memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/faults/bad_input.h"
#include "tests/support/fixture.h"

namespace {

constexpr std::size_t Huge = 100u << 20;

std::string Batch(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

class BadTaskmillInput : public ::testing::Test {
protected:
    // One run; the output batch file, or "(none)", and the counter afterwards.
    struct Step {
        int exitCode;
        std::string output, batch, counter;
        long peakKiB;
    };
    Step Run() {
        const ft::Outcome r = ft::RunProgram("TASKMILL_EXE", {"out"}, dir.Path());
        auto read = [&](const char* name) {
            return ts::Exists(dir / name) ? ts::ReadFile(dir / name) : std::string("(none)");
        };
        return {r.exitCode, r.output, read("out.bat"), read("TaskList.Dat"), r.peakKiB};
    }
    // A failing case keeps its directory; not the huge inputs the test makes again.
    void TearDown() override {
        for (const char* name : {"TaskList.Txt", "t.bat"})
            if (ts::Exists(dir / name) && std::filesystem::file_size(dir / name) > (1u << 20))
                std::filesystem::remove(dir / name);
    }
    ts::TempDir dir;
};

TEST_F(BadTaskmillInput, AHugeLineIsCutAndTheNextLineIsTheNextTask) {
    ts::WriteFile(dir / "TaskList.Txt", std::string(Huge, 'x') + "\r\necho next\r\n");
    Step s = Run();
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_EQ(s.batch, Batch({std::string(255, 'x'), "Exit"}));
    EXPECT_EQ(s.counter, "1\r\n");
    EXPECT_LT(s.peakKiB, ft::MemoryBoundKiB);
    s = Run();
    EXPECT_EQ(s.batch, Batch({"echo next", "Exit"}));
    EXPECT_EQ(s.counter, "2\r\n");
}

TEST_F(BadTaskmillInput, ATaskListOfNulBytesIsOneSeparatorLine) {
    // Five or more equal characters that are no letter or digit: a spacer.
    ts::WriteFile(dir / "TaskList.Txt", std::string(Huge, '\0'));
    Step s = Run();
    EXPECT_EQ(s.output, "");
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_EQ(s.batch, "");
    EXPECT_EQ(s.counter, "1\r\n");
    EXPECT_LT(s.peakKiB, ft::MemoryBoundKiB);
    s = Run();
    EXPECT_EQ(s.exitCode, 1);
    EXPECT_EQ(s.counter, "1\r\n");
}

TEST_F(BadTaskmillInput, EveryByteValueReachesTheBatchFileUnchanged) {
    // Four runs of the bytes 0 to 255: lines end at LF (10) and CR (13), and a
    // Ctrl-Z (26) inside a line is an ordinary byte.
    std::string all, list;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    for (int k = 0; k < 4; ++k) list += all;
    ts::WriteFile(dir / "TaskList.Txt", list);
    const std::string first = all.substr(0, 10), second = all.substr(11, 2), rest = all.substr(14);
    const std::vector<std::string> tasks = {first, second, rest + first, second, rest + first,
                                            second, rest + first, second, rest};
    for (std::size_t t = 0; t < tasks.size(); ++t) {
        SCOPED_TRACE("task " + std::to_string(t + 1));
        const Step s = Run();
        EXPECT_EQ(s.exitCode, 0);
        EXPECT_EQ(s.batch, Batch({tasks[t], "Exit"}));
        EXPECT_EQ(s.counter, std::to_string(t + 1) + "\r\n");
    }
    EXPECT_EQ(Run().exitCode, 1);
}

TEST_F(BadTaskmillInput, MixedLineEndsEachEndOneLine) {
    // LF, CR LF, CR, and an LF then a CR, which leaves an empty line: a spacer.
    ts::WriteFile(dir / "TaskList.Txt", "a\r\nb\rc\nd\n\re\r");
    const std::vector<std::string> batches = {Batch({"a", "Exit"}), Batch({"b", "Exit"}), Batch({"c", "Exit"}),
                                              Batch({"d", "Exit"}), "", Batch({"e", "Exit"})};
    for (std::size_t t = 0; t < batches.size(); ++t) {
        SCOPED_TRACE("task " + std::to_string(t + 1));
        const Step s = Run();
        EXPECT_EQ(s.exitCode, 0);
        EXPECT_EQ(s.batch, batches[t]);
        EXPECT_EQ(s.counter, std::to_string(t + 1) + "\r\n");
    }
    const Step end = Run();
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_EQ(end.counter, "6\r\n");
}

TEST_F(BadTaskmillInput, AHugeTemplateIsRefusedWithItsMessage) {
    ts::WriteFile(dir / "TaskList.Txt", "@t one\r\n");
    std::string lines;
    lines.reserve(Huge + 16);
    while (lines.size() < Huge) lines += "echo %A\r\n";
    ts::WriteFile(dir / "t.bat", lines);
    const Step s = Run();
    EXPECT_EQ(s.output, "ERROR: Template file (t.bat) has more than 5000 lines.\r\n");
    EXPECT_EQ(s.exitCode, 1);
    EXPECT_EQ(s.batch, "(none)");
    EXPECT_EQ(s.counter, "(none)");
    EXPECT_LT(s.peakKiB, ft::MemoryBoundKiB);
}

TEST_F(BadTaskmillInput, AnEndlessTemplateLineOfMarkersStaysWithin255Characters) {
    ts::WriteFile(dir / "TaskList.Txt", "@t xyz abc\r\n");
    std::string marks;
    for (int i = 0; i < 500000; ++i) marks += "%A";
    ts::WriteFile(dir / "t.bat", marks + "\r\nend %B\r\n");
    std::string expanded;
    for (int i = 0; i < 85; ++i) expanded += "xyz";
    const Step s = Run();
    EXPECT_EQ(s.output, "");
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_EQ(s.batch, Batch({expanded, "end abc"}));
}

TEST_F(BadTaskmillInput, ATemplateOfNulBytesIsOneLineOfNulBytes) {
    ts::WriteFile(dir / "TaskList.Txt", "@t\r\n");
    ts::WriteFile(dir / "t.bat", std::string(Huge, '\0'));
    const Step s = Run();
    EXPECT_EQ(s.output, "");
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_EQ(s.batch, Batch({std::string(255, '\0')}));
    EXPECT_LT(s.peakKiB, ft::MemoryBoundKiB);
}

TEST_F(BadTaskmillInput, TemplateLinesWithMixedLineEndsAreExpandedOneByOne) {
    ts::WriteFile(dir / "TaskList.Txt", "@t x_y \t2  3 -s_\r\n");
    ts::WriteFile(dir / "t.bat", std::string("%A\r%B\n%A\r\n\r%C\x1a%A"));
    const Step s = Run();
    // The tab after a blank ends an empty word, so "2" is the third parameter.
    EXPECT_EQ(s.output, "** Template parameter error warning for task 1:  TaskList line\r\n"
                        "** specifies more parameters than are used in template file t.bat\r\n");
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_EQ(s.batch, Batch({"x y", "", "x y", "", "2\x1ax y"}));
}

}  // namespace
