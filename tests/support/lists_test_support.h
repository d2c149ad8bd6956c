// Test helpers of the lists: standard output captured in-process, halts run in
// a child process with their output handed back, and a fresh RunOptions per test.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/support/fixture.h"
#include "twinfold/base/run_options.h"

namespace lt {

class CoutCapture {
public:
    CoutCapture() : old_(std::cout.rdbuf(buf_.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(old_); }
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;
    std::string Text() const { return buf_.str(); }

private:
    std::ostringstream buf_;
    std::streambuf* old_;
};

// Standard input replaced by a text for the life of the object.
class CinFeed {
public:
    explicit CinFeed(const std::string& text) : in_(text), old_(std::cin.rdbuf(in_.rdbuf())) {}
    ~CinFeed() { std::cin.rdbuf(old_); }
    CinFeed(const CinFeed&) = delete;
    CinFeed& operator=(const CinFeed&) = delete;

private:
    std::istringstream in_;
    std::streambuf* old_;
};

inline std::string& HaltFile() {
    static std::string file;
    return file;
}

inline std::ostringstream& HaltBuffer() {
    static auto* buffer = new std::ostringstream;
    return *buffer;
}

inline void WriteHaltOutput() {
    std::ofstream out(HaltFile(), std::ios::binary);
    out << HaltBuffer().str();
}

// In the child: the expected text goes to a file of its own now, and everything
// written to std::cout lands in the output file at exit. The expected text is
// made in the child because a child started afresh (Windows) runs the test in
// a scratch directory of its own.
inline void BeginHaltCapture(const std::string& file, const std::string& expected) {
    {
        std::ofstream out(file + ".expected", std::ios::binary);
        out << expected;
    }
    HaltFile() = file;
    std::cout.rdbuf(HaltBuffer().rdbuf());
    std::atexit(WriteHaltOutput);
}

inline std::string HaltFileName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".halt";
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':') c = '_';
    const char* env = std::getenv("SUITE_TEST_TMP");
    return ts::Join(env && *env ? ts::HostPath(env) : std::filesystem::temp_directory_path().string(), name);
}

inline std::string HaltLines(const std::string& message) {
    return "Program halted by RunAbort, with following error message:\n  " + message + "\n";
}

class ListsTest : public ::testing::Test {
protected:
    void SetUp() override { Options() = RunOptions{}; }
    void TearDown() override { Options() = RunOptions{}; }
};

}  // namespace lt

// The statement must halt the run (exit code 1) having written exactly the
// expected text to standard output.
#define EXPECT_HALT_OUTPUT(statement, expected)                                           \
    do {                                                                                  \
        const std::string haltFile_ = lt::HaltFileName();                                 \
        std::remove(haltFile_.c_str());                                                   \
        std::remove((haltFile_ + ".expected").c_str());                                   \
        EXPECT_EXIT(                                                                      \
            {                                                                             \
                lt::BeginHaltCapture(haltFile_, expected);                                \
                statement;                                                                \
            },                                                                            \
            ::testing::ExitedWithCode(1), "");                                            \
        const std::string expected_ = ts::ReadFile(haltFile_ + ".expected");              \
        EXPECT_NE(expected_, "<missing>") << "the halting child did not run";             \
        EXPECT_EQ(ts::ReadFile(haltFile_), expected_);                                    \
        std::remove(haltFile_.c_str());                                                   \
        std::remove((haltFile_ + ".expected").c_str());                                   \
    } while (0)
