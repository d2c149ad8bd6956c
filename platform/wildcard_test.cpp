/*
 * Tests WildcardMatch against two tables, vectors loaded at run time and the hand-written rows of
 * kCases, and HasWildcards against short lists of masks. A mismatch is reported with its mask and
 * name and the loop goes on, so one run shows all the failing rows. The tests share no changing
 * state and can run in any order.
 */
#include "platform/wildcard.h"

#include <gtest/gtest.h>

#include "tests/support/wildcard_vectors.h"

namespace {

using plat::testing::VectorSource;

TEST(WildcardMatch, GivesTheWindowsLongNameAnswerForEveryVector) {
    const auto rows = plat::testing::LoadWildcardVectors(VectorSource::DocumentedElseMeasured);
    // Stops the test here, since an empty or cut-off table would let the loop below pass while
    // checking little or nothing.
    ASSERT_GT(rows.size(), 300u);
    for (const auto& v : rows) {
        if (plat::testing::HasDirectoryPart(v.pattern)) continue;  // the search's business
        EXPECT_EQ(plat::WildcardMatch(v.pattern, v.name), v.matches)
            << "mask [" << v.pattern << "] name [" << v.name << "]";
    }
}

// In kCases, "?.txt" must match "ж.txt", whose first letter is two bytes in UTF-8, yet not
// "жж.txt": one "?" takes one character, not one byte.
struct MatchCase {
    const char* mask;
    const char* name;
    bool matches;
};

// Beyond the measured table: folding of other alphabets, bytes that are not
// UTF-8, and masks that rewrite to nothing.
const MatchCase kCases[] = {
    {"ЖУК.TXT", "жук.txt", true},
    {"ёж*", "Ёжик", true},
    {"ĄĆĘ*", "ąćę.txt", true},
    {"ΆΈΉ.*", "άέή", true},
    {"*.ΤΧΤ", "σ.τχτ", true},
    {"?.txt", "ж.txt", true},
    {"??.txt", "ж.txt", true},
    {"?.txt", "жж.txt", false},
    {"\xE9t\xE9.txt", "\xC9T\xC9.TXT", true},   // code page 1252 bytes
    {"\x9A*", "\x8A.txt", true},                // š and Š in code page 1252
    {"*.txt", "\xFF\xFE.txt", true},
    {"\xC3", "\xC3", true},
    {"", "file", false},
    {"...", "file", false},
    {"  ", "file", false},
    {"*", "", false},
    {"<<", ".", true},
    {"file", ".", false},
    {"*.txt", "..", false},
};

TEST(WildcardMatch, FoldsLettersBeyondAsciiAndTakesNonUtf8BytesAsCodePage1252) {
    for (const MatchCase& c : kCases)
        EXPECT_EQ(plat::WildcardMatch(c.mask, c.name), c.matches) << "mask [" << c.mask << "] name [" << c.name << "]";
}

TEST(WildcardMatch, HasWildcardsKnowsTheDosForms) {
    for (const char* mask : {"*", "a?", "<", "x>", "a\"b"}) EXPECT_TRUE(plat::HasWildcards(mask)) << mask;
    for (const char* mask : {"", "file.txt", "a[1]{2}!^.c", "..", "my file"})
        EXPECT_FALSE(plat::HasWildcards(mask)) << mask;
}

}  // namespace
