/*
 * Checks the wording in two ways: chosen numbers against their exact text, then the errno values 1
 * to 199 through MapErrno, to show that the two tables agree.
 */
#include "platform/error_text.h"

#include <gtest/gtest.h>

#include "platform/error.h"

namespace {

struct ReasonCase {
    unsigned code;
    const char* text;
};

// 9999 and 0 have no row in the table, so they show the bare form.
const ReasonCase kCases[] = {
    {plat::err::FileNotFound, "file not found (error 2)"},
    {plat::err::PathNotFound, "path not found (error 3)"},
    {plat::err::AccessDenied, "access denied (error 5)"},
    {plat::err::SharingViolation, "the file is in use (error 32)"},
    {59, "the share does not answer (error 59)"},
    {plat::err::DiskFull, "no space left (error 112)"},
    {plat::err::FileExists, "the name is taken (error 80)"},
    {9999, "error 9999"},
    {0, "error 0"},
};

TEST(ErrorReasons, EachNumberIsToldInWordsWithTheNumber) {
    for (const ReasonCase& c : kCases) EXPECT_EQ(plat::ErrorReason(c.code), c.text) << c.code;
}

// Every errno the platform maps gets words, not the number alone.
TEST(ErrorReasons, EveryNumberThatAnErrnoGivesHasWords) {
    // Starts at 1 because 0 stays 0, which has no words; unknown values become 31, which has.
    for (int e = 1; e < 200; ++e) {
        const unsigned code = plat::MapErrno(e);
        EXPECT_NE(plat::ErrorReason(code), "error " + std::to_string(code)) << "errno " << e;
    }
}

}  // namespace
