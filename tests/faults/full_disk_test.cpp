// Copies and batch files written into a file system that fills up part-way:
// a write past the file-size limit fails as it does on a full disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/faults/fault_runner.h"
#include "tests/faults/trees.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace {

// 1 MiB. The big files below are 3 * Limit, so their copy passes the limit after a third of the
// bytes, while the 1000-byte files fit.
constexpr unsigned long long Limit = 1 << 20;

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so no test here starts a program
        // without the limit.
        if (!ft::CanLimitFileSize()) GTEST_SKIP() << "no file-size limit on this platform";
    }
    ts::TempDir dir;
};

std::string Halt(const std::string& message) {
    return ts::Lines({"Program halted by RunAbort, with following error message:", "  " + message},
                     ts::NativeNewline());
}

struct CopyCase {
    const char* name;
    std::vector<std::string> switches;
    bool oldTarget;  // big.bin exists at the target before the run
    std::string tail;  // what follows the failed copy
    int exitCode;
    // Whether z.txt, which follows the failing file, must reach the target. False is strict only
    // without workers.
    bool lastCopied;
};

TEST_F(FullDisk, ACopyThatDoesNotFitLeavesTheOldTargetAndNoTemporaryFile) {
    const std::string nl = ts::NativeNewline();
    const std::vector<CopyCase> cases = {
        {"under /nt the next file is copied", {"/nt"}, true,
         ts::Lines({"Copying src/z.txt to tgt/z.txt"}, nl.c_str()), 2, true},
        {"under /t the run halts", {}, false, Halt("Copy error."), 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory, so files copied in the first cannot satisfy or spoil
        // the checks of the second.
        ts::TempDir d;
        ts::WriteFile(d / "src/a.txt", ft::PseudoRandomBytes(1000, 1));
        ts::WriteFile(d / "src/big.bin", ft::PseudoRandomBytes(3 * Limit, 2));
        ts::WriteFile(d / "src/z.txt", ft::PseudoRandomBytes(1000, 3));
        ts::MakeDirs(d / "tgt");
        if (c.oldTarget) ts::WriteFile(d / "tgt/big.bin", "old version");

        // The names after the first semicolon are also looked up in src. Their order puts the
        // failing file between two that fit.
        std::vector<std::string> args = {"src/a.txt;big.bin;z.txt", "tgt", "Copy1", "All1"};
        args.insert(args.end(), c.switches.begin(), c.switches.end());
        const ft::Outcome r = ft::RunLimited(ts::ProgramPath("TWINFOLD_EXE"), args, d.Path(), Limit);

        // The whole output is compared, so the bell must come right after the error line and the
        // tail right after the bell.
        EXPECT_EQ(r.output, ts::Lines({"Copying src/a.txt to tgt/a.txt", "Copying src/big.bin to tgt/big.bin",
                                       "ERROR: Unable to copy file src/big.bin"},
                                      nl.c_str()) +
                                "\a" + c.tail);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(ft::SameContents(d / "src/a.txt", d / "tgt/a.txt"));
        if (c.oldTarget)
            EXPECT_EQ(ts::ReadFile(d / "tgt/big.bin"), "old version");
        else
            EXPECT_FALSE(ts::Exists(d / "tgt/big.bin"));
        // With workers the copy after the failing one may have been in flight:
        // then it ended complete.
        if (c.lastCopied || !ts::ParallelPass() || !ts::Exists(d / "tgt/z.txt"))
            EXPECT_EQ(ts::Exists(d / "tgt/z.txt"), c.lastCopied);
        else
            EXPECT_TRUE(ft::SameContents(d / "src/z.txt", d / "tgt/z.txt"));
        EXPECT_EQ(ft::TemporaryFilesUnder(d / "tgt"), std::vector<std::string>{});
        EXPECT_EQ(ts::ReadFile(d / "src/big.bin").size(), 3 * Limit);
    }
}

TEST_F(FullDisk, ABatchFileThatDoesNotFitKeepsTheOldOneAndTheCounter) {
    std::string list = "4000 lines\r\n";
    // Each line is 5 + 240 + 2 = 247 bytes, so the 4000 lines make 988000 bytes of batch text,
    // well past the run's limit of 262144. The test itself writes the list without a limit.
    for (int i = 0; i < 4000; ++i) list += "echo " + std::string(240, static_cast<char>('a' + i % 26)) + "\r\n";
    ts::WriteFile(dir / "TaskList.Txt", list);
    ts::WriteFile(dir / "TaskList.Dat", "0\r\n");
    ts::WriteFile(dir / "out.bat", "old\r\n");

    const ft::Outcome r = ft::RunLimited(ts::ProgramPath("TASKMILL_EXE"), {"out"}, dir.Path(), 256 << 10);

    // Only the address may vary; regex_match spans the whole output, so any extra text fails the
    // check.
    EXPECT_TRUE(std::regex_match(r.output, std::regex("Runtime error 112 at 0x[0-9A-F]{8}\r\n"))) << r.output;
    EXPECT_EQ(r.exitCode, 112);
    EXPECT_EQ(ts::ReadFile(dir / "out.bat"), "old\r\n");
    // The counter moves on only with a finished batch file, so at 0 the same task is still the
    // next one.
    EXPECT_EQ(ts::ReadFile(dir / "TaskList.Dat"), "0\r\n");
    EXPECT_EQ(ft::TemporaryFilesUnder(dir.Path()), std::vector<std::string>{});
}

TEST_F(FullDisk, AMoveToAnotherFileSystemThatFillsUpKeepsTheSource) {
    // Within one file system a move can be a rename that writes no file data, and the limit would
    // never be reached.
    const auto other = ft::OtherFileSystemThan(dir.Path());
    if (!other) GTEST_SKIP() << "no second file system to move to";
    // Named after the whole scratch path: the two passes of a case run at once.
    const std::string tgt = ts::Join(*other, "suite-full-disk-" + std::to_string(std::hash<std::string>{}(dir.Path())));
    // This directory lies outside the fixture's own, so the test clears it before and after use.
    std::filesystem::remove_all(tgt);
    ts::MakeDirs(tgt);
    ts::WriteFile(dir / "src/big.bin", ft::PseudoRandomBytes(3 * Limit, 4));

    const ft::Outcome r = ft::RunLimited(ts::ProgramPath("TWINFOLD_EXE"), {"src/*.*", tgt, "Move1", "All1", "/q"},
                                         dir.Path(), Limit);

    EXPECT_EQ(r.output, Halt("Error Moveing file src/big.bin"));
    EXPECT_EQ(r.exitCode, 1);
    // The same size and seed give the same bytes again, so this compares contents and not just
    // length.
    EXPECT_EQ(ts::ReadFile(dir / "src/big.bin"), ft::PseudoRandomBytes(3 * Limit, 4));
    EXPECT_TRUE(ft::FilesUnder(tgt).empty());
    EXPECT_EQ(ft::TemporaryFilesUnder(tgt), std::vector<std::string>{});
    // The checks above are EXPECTs, which do not return on failure, so a failed check still gets
    // here.
    std::filesystem::remove_all(tgt);
}

TEST_F(FullDisk, AWarningLogThatCannotGrowEndsTheRunBeforeAnythingIsWritten) {
    // Two parameters are passed but the template uses only %A, which brings up the warning that
    // has to be logged.
    ts::WriteFile(dir / "TaskList.Txt", "@t one two\r\n");
    ts::WriteFile(dir / "t.bat", "echo %A\r\n");
    // At 307200 bytes the log is already past the 262144-byte limit, so adding even one byte
    // fails.
    const std::string log(300 << 10, 'w');
    ts::WriteFile(dir / "MasterRecord.Txt", log);

    const ft::Outcome r = ft::RunLimited(ts::ProgramPath("TASKMILL_EXE"), {"out"}, dir.Path(), 256 << 10);

    EXPECT_TRUE(std::regex_match(r.output, std::regex("\\*\\* Template parameter error warning for task 1:  TaskList line\r\n"
                                                      "\\*\\* specifies more parameters than are used in template file t.bat\r\n"
                                                      "Runtime error 112 at 0x[0-9A-F]{8}\r\n")))
        << r.output;
    EXPECT_EQ(r.exitCode, 112);
    EXPECT_EQ(ts::ReadFile(dir / "MasterRecord.Txt"), log);
    EXPECT_FALSE(ts::Exists(dir / "out.bat"));
    // The test made no counter file, so its absence shows that the run stopped before creating
    // one.
    EXPECT_FALSE(ts::Exists(dir / "TaskList.Dat"));
}

}  // namespace
