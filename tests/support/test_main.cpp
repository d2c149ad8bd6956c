/*
 * Prepares the process before GoogleTest can print, then returns its result.
 */
#include "tests/support/test_main.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ts::PrepareTestProcess();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
