// HOPTO, Isthere and Taskmill given argument vectors far outside the usual:
// thousands of arguments, or one as long as the system passes on. Each is
// taken whole, or refused with the program's own message and exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/faults/bad_input.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace {

std::string HoptoUsage(const std::string& reason) {
    return "Halting because: " + reason + "\r\n" +
           "Invoke with: HOPTO DriveLetter:PathName\r\n"
           "  to change drive & directory to that path.\r\n"
           "  For example: HOPTO C:\\temp.\r\n";
}

TEST(BadToolArguments, HoptoRefusesThousandsOfArgumentsAndAnEndlessOne) {
    ts::TempDir dir;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"3000 arguments", std::vector<std::string>(3000, "C:\\temp"), "HOPTO takes one parameter"},
        {"an endless argument", {std::string(ft::LongestArgument(), 'x')}, "Illegal drive:directory specification."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ft::Outcome r = ft::RunProgram("HOPTO_EXE", c.args, dir.Path());
        EXPECT_EQ(r.output, HoptoUsage(c.reason));
        EXPECT_EQ(r.exitCode, 1);
    }
}

TEST(BadToolArguments, HoptoWritesAnEndlessPathWhole) {
    ts::TempDir dir;
    // HOPTO writes its batch file next to itself, so it runs from a copy.
    const std::filesystem::path built = ts::ProgramPath("HOPTO_EXE");
    ts::MakeDirs(dir / "bin");
    const std::string program = dir / ("bin/" + built.filename().string());
    std::filesystem::copy_file(built, program);
    const std::string path(ft::LongestArgument() - 3, 'x');
    const ts::RunResult r = ts::Run(program, {"c:\\" + path}, dir.Path());
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ts::ReadFile(dir / "bin/WayhopTemp.Bat"), "C:\r\ncd \"\\" + std::string(path.size(), 'X') + "\"\r\n");
}

TEST(BadToolArguments, IsthereLooksAtTheWholeOfAnEndlessPath) {
    ts::TempDir dir;
    ts::MakeDirs(dir / "d");
    const std::string sep(1, ts::Sep());
    struct Case {
        const char* name;
        std::string path;
        int exitCode;
    };
    std::string repeated;
    while (repeated.size() < ft::LongestArgument()) repeated += "sub" + sep;
    const std::vector<Case> cases = {
        // Separators in a row name the same directory; the name after them counts, however far out.
        {"a directory, then separators", "d" + std::string(250, ts::Sep()), 0},
        {"separators past the 255th character, then a missing name", "d" + std::string(300, ts::Sep()) + "missing", 1},
        {"endless separators, then a missing name",
         "d" + std::string(ft::LongestArgument() - 8, ts::Sep()) + "missing", 1},
        {"a path that does not exist", repeated, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ft::Outcome r = ft::RunProgram("ISTHERE_EXE", {c.path}, dir.Path());
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(r.exitCode, c.exitCode);
    }
}

}  // namespace
