// HOPTO and Isthere in the batch scripts they are made for, run by the
// command interpreter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/support/conditions.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"
#include "tests/tools/tool_support.h"

namespace {

using tools_test::CrLf;

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

class ToolsBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ts::HasCommandInterpreter()) GTEST_SKIP();
    }
    ts::RunResult RunScript(const std::string& script) {
        ts::WriteFile(dir_ / "script.bat", script);
        return ts::RunBatch(dir_ / "script.bat", dir_.Path());
    }
    ts::TempDir dir_;
};

// A script line that hands text to a program as typed: the interpreter reads
// "%%" in a batch file as one "%".
std::string Typed(const std::string& text) {
    std::string typed;
    for (char c : text) typed += c == '%' ? std::string("%%") : std::string(1, c);
    return typed;
}

// A script that jumps with HOPTO (given the argument as it would be typed)
// and prints where it ended up.
std::string HopScriptTyped(const std::string& hopto, const std::string& typedArgument) {
    const std::string batch = hopto.substr(0, hopto.find_last_of('\\') + 1) + "WayhopTemp.Bat";
    return CrLf({"@echo off", "\"" + hopto + "\" " + typedArgument, "if errorlevel 1 goto failed",
                 "call \"" + batch + "\"", "cd", "goto end", ":failed", "echo failed", ":end"});
}

std::string HopScript(const std::string& hopto, const std::string& target) {
    return HopScriptTyped(hopto, "\"" + Typed(target) + "\"");
}

const std::string kIllegalUsage = CrLf({"Halting because: Illegal drive:directory specification.",
                                        "Invoke with: HOPTO DriveLetter:PathName",
                                        "  to change drive & directory to that path.",
                                        "  For example: HOPTO C:\\temp."});

TEST_F(ToolsBatchTest, ScriptRunningTheHoptoBatchFileLandsInTheTarget) {
    const std::string hopto = tools_test::CopyProgram("HOPTO_EXE", dir_ / "bin");
    const std::string target = dir_ / "Target Dir";
    ts::MakeDirs(target);
    const auto r = RunScript(HopScript(hopto, target));
    EXPECT_EQ(r.exitCode, 0);
    // HOPTO upper-cases the path; the file system finds it regardless.
    EXPECT_EQ(Upper(r.output), Upper(target) + "\r\n");
}

TEST_F(ToolsBatchTest, ScriptRunningTheHoptoBatchFileSwitchesTheDrive) {
    const std::string hopto = tools_test::CopyProgram("HOPTO_EXE", dir_ / "bin");
    const auto r = RunScript(HopScript(hopto, "c:\\windows"));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Upper(r.output), "C:\\WINDOWS\r\n");
}

TEST_F(ToolsBatchTest, ScriptSkipsTheBatchFileWhenHoptoPrintsUsage) {
    const std::string hopto = tools_test::CopyProgram("HOPTO_EXE", dir_ / "bin");
    const auto r = RunScript(HopScript(hopto, "temp"));
    EXPECT_EQ(r.output, kIllegalUsage + CrLf({"failed"}));
}

TEST_F(ToolsBatchTest, ArgumentThatWouldEndTheQuotedPathRunsNothing) {
    const std::string hopto = tools_test::CopyProgram("HOPTO_EXE", dir_ / "bin");
    // A good jump first, so a stale batch file is there to be run by mistake.
    ts::MakeDirs(dir_ / "H");
    ASSERT_EQ(RunScript(HopScript(hopto, dir_ / "H")).exitCode, 0);
    const std::string before = ts::ReadFile(dir_ / "bin/WayhopTemp.Bat");
    for (const std::string& typed : std::vector<std::string>{"'" + Typed(dir_ / "H") + "\" & echo INJECTED-1 & rem '",
                                    "'D:\\H\" & echo INJECTED-2 & rem '"}) {
        const auto r = RunScript(HopScriptTyped(hopto, typed));
        EXPECT_EQ(r.output, kIllegalUsage + CrLf({"failed"})) << typed;
        EXPECT_EQ(ts::ReadFile(dir_ / "bin/WayhopTemp.Bat"), before);
    }
}

TEST_F(ToolsBatchTest, PercentSignsLandInExactlyTheDirectoryGiven) {
    const std::string hopto = tools_test::CopyProgram("HOPTO_EXE", dir_ / "bin");
    // Beside each target lies the directory that expanding its "%" would name.
    const struct {
        std::string name, expandedName;
    } cases[] = {{"100% DONE", "100 DONE"}, {"%COMSPEC%", ""}, {"a%%b", "a%b"}, {"x%OS%y", "xWindows_NTy"}};
    for (const auto& c : cases) {
        const std::string target = dir_ / ("p/" + c.name);
        ts::MakeDirs(target);
        if (!c.expandedName.empty()) ts::MakeDirs(dir_ / ("p/" + c.expandedName));
        const auto r = RunScript(HopScript(hopto, target));
        EXPECT_EQ(r.exitCode, 0) << c.name;
        EXPECT_EQ(Upper(r.output), Upper(target) + "\r\n") << c.name;
    }
}

TEST_F(ToolsBatchTest, LongArgumentLandsInTheWholePath) {
    // Past the 255th character: "." steps, then the name of the target. A cut
    // there would land in the steps' directory instead.
    const std::string hopto = tools_test::CopyProgram("HOPTO_EXE", dir_ / "bin");
    ts::MakeDirs(dir_ / "deep");
    std::string target = dir_.Path();
    while (target.size() < 260) target += "\\.";
    target += "\\deep";
    const auto r = RunScript(HopScript(hopto, target));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Upper(r.output), Upper(dir_ / "deep") + "\r\n");
}

TEST_F(ToolsBatchTest, ScriptBranchesOnIsthereErrorlevel) {
    const std::string isthere = ts::ProgramPath("ISTHERE_EXE");
    ts::MakeDirs(dir_ / "present dir");
    const auto r = RunScript(CrLf({
        "@echo off",
        "call :probe \"" + (dir_ / "present dir") + "\"",
        "call :probe \"" + (dir_ / "absent dir") + "\"",
        "call :probe \"" + (dir_ / "script.bat") + "\"",
        "call :probe",
        "goto :eof",
        ":probe",
        "\"" + isthere + "\" %1",
        "if errorlevel 2 goto help",
        "if errorlevel 1 goto missing",
        "echo found",
        "goto :eof",
        ":missing",
        "echo missing",
        "goto :eof",
        ":help",
        "echo help",
        "goto :eof",
    }));
    EXPECT_EQ(r.output, CrLf({"found", "missing", "missing", "Invoke with: Isthere  DirName",
                              "The program sets the DOS errorlevel = ", "   0 : if the directory exists.",
                              "   1 : if it does not.", "   2 : if these help lines are produced.",
                              "help"}));
}

}  // namespace
