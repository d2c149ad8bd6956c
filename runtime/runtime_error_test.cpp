/*
 * Checks the number mapping, the layout of the report line and the exit code.
 */
#include "runtime/runtime_error.h"

#include <gtest/gtest.h>

namespace {

TEST(RuntimeErrorTest, ErrorNumbersAreMappedForTheReport) {
    const struct {
        unsigned os, mapped;
    } cases[] = {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {18, 18}, {19, 150}, {20, 151},
                 {31, 162}, {32, 5}, {33, 33}, {112, 112}};
    for (const auto& c : cases) EXPECT_EQ(rt::MapRunError(c.os), c.mapped) << c.os;
}

TEST(RuntimeErrorTest, ReportLineShowsNumberAndEightDigitAddress) {
    // Six hex digits are padded to eight with leading zeros.
    EXPECT_EQ(rt::RuntimeErrorLine(2, 0x401A2Bu), "Runtime error 2 at 0x00401A2B");
    EXPECT_EQ(rt::RuntimeErrorLine(150, 0xFFFFFFFFu), "Runtime error 150 at 0xFFFFFFFF");
}

TEST(RuntimeErrorDeathTest, ReportEndsTheProcessWithTheMappedNumber) {
    // Each call runs in a child process, so its exit does not end the tests; 21 + 131 gives 152.
    EXPECT_EXIT(rt::RuntimeError(32), ::testing::ExitedWithCode(5), "");
    EXPECT_EXIT(rt::RuntimeError(21), ::testing::ExitedWithCode(152), "");
}

}  // namespace
