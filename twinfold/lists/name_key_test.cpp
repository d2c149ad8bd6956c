/*
 * Holds the fast name comparison and its hash to a plain byte loop, then to fixed pairs with known
 * answers. The first test runs nearly every pair of byte values through both comparisons and asks
 * for equal hashes wherever two names pair, since an index built on the hash would otherwise miss
 * the pair. The later tests cover length, letter case under both rules, letters outside ASCII, and
 * the rule the platform picks.
 */
#include "twinfold/lists/name_key.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/conditions.h"

namespace {

bool SameNameByBytes(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

// Every byte value against every other, at each place of names whose length
// ends a word, falls inside one, or spans two.
TEST(NameKeyTest, NamesPairExactlyWhenEqualApartFromAsciiCase) {
    // Lengths 1 and 7 take the byte loop of Load, 8 and 16 fill whole words, and 9 and 19 end in a
    // partial word. For 19 the last step starts at 16 with 3 bytes left, which a little-endian
    // machine gets by shifting the last eight bytes down by 40 bits.
    for (std::size_t length : {1u, 7u, 8u, 9u, 16u, 19u}) {
        for (std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
            for (int x = 1; x < 256; ++x) {
                for (int y = 1; y < 256; ++y) {
                    // The filler differs in case, so even x == y pairs only if the bytes around it
                    // are folded too.
                    std::string a(length, 'k'), b(length, 'K');
                    a[at] = static_cast<char>(x);
                    b[at] = static_cast<char>(y);
                    const bool same = SameNameByBytes(a, b);
                    ASSERT_EQ(SameNameIgnoringCase(a, b), same) << length << " " << at << " " << x << " " << y;
                    // Only this direction holds: names that differ may still share a 32-bit hash.
                    if (same) {
                        ASSERT_EQ(NameHash(a, NameRule::IgnoreCase), NameHash(b, NameRule::IgnoreCase)) << length << " " << x << " " << y;
                    }
                }
            }
        }
    }
}

TEST(NameKeyTest, NamesOfOtherLengthsNeverPair) {
    for (NameRule rule : {NameRule::Exact, NameRule::IgnoreCase}) {
        EXPECT_FALSE(SameName("abc", "abcd", rule));
        EXPECT_FALSE(SameName("", "a", rule));
        EXPECT_TRUE(SameName("", "", rule));
        EXPECT_NE(NameHash("a", rule), NameHash("a ", rule));
    }
}

TEST(NameKeyTest, LetterCaseSeparatesNamesOnlyUnderTheExactRule) {
    const std::string a = "Report 2019.final.DOCX", b = "REPORT 2019.FINAL.docx";
    EXPECT_TRUE(SameName(a, b, NameRule::IgnoreCase));
    EXPECT_FALSE(SameName(a, b, NameRule::Exact));
    EXPECT_TRUE(SameName(a, a, NameRule::Exact));
    EXPECT_EQ(NameHash(a, NameRule::Exact), NameHash(a, NameRule::Exact));
    EXPECT_NE(NameHash(a, NameRule::Exact), NameHash(b, NameRule::Exact));
}

// Cyrillic, accented Latin and Greek letters pair with their other case, as
// the Windows file system pairs them; the POSIX rule keeps them apart.
TEST(NameKeyTest, TheWindowsRuleIgnoresTheCaseOfEveryLetter) {
    struct Case {
        std::string a, b;
        bool same;
    };
    // The Greek row mixes in ASCII letters because one non-ASCII character sends the whole name
    // through the folded form, which must then fold those as well. The fourth row shows that
    // folding keeps the accent.
    const Case cases[] = {
        {"\xC3\x84x.txt", "\xC3\xA4x.txt", true},
        {"\xD0\x96\xD1\x83\xD0\xBA.TXT", "\xD0\xB6\xD0\xA3\xD0\x9A.txt", true},
        {"\xCE\xA9mega-long-name.doc", "\xCF\x89MEGA-LONG-NAME.DOC", true},
        {"\xC3\x84x.txt", "Ax.txt", false},
        {"\xC3\xA4x.txt", "\xC3\xA4y.txt", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameName(c.a, c.b, NameRule::IgnoreCase), c.same) << c.a << " " << c.b;
        EXPECT_FALSE(SameName(c.a, c.b, NameRule::Exact)) << c.a << " " << c.b;
        if (c.same) {
            EXPECT_EQ(NameHash(c.a, NameRule::IgnoreCase), NameHash(c.b, NameRule::IgnoreCase)) << c.a;
        }
    }
}

TEST(NameKeyTest, TheNativeRuleIgnoresCaseOnWindowsOnly) {
    EXPECT_EQ(NativeNameRule(), ts::IsWindowsBuild() ? NameRule::IgnoreCase : NameRule::Exact);
}

}  // namespace
