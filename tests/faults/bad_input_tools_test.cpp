// HOPTO, Isthere and Taskmill given argument vectors far outside the usual:
// thousands of arguments, or one as long as the system passes on. Each is cut
// or refused with the program's own message and exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/faults/bad_input.h"
#include "tests/support/fixture.h"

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

TEST(BadToolArguments, IsthereLooksAtTheFirst255CharactersOfAnEndlessPath) {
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
        // Separators in a row name the same directory; what follows the 255th character is not looked at.
        {"a directory, then separators", "d" + std::string(ft::LongestArgument(), ts::Sep()), 0},
        {"separators, then a missing name", "d" + std::string(300, ts::Sep()) + "missing", 0},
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
