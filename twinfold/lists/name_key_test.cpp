#include "twinfold/lists/name_key.h"

#include <gtest/gtest.h>

#include <string>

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
    for (std::size_t length : {1u, 7u, 8u, 9u, 16u, 19u}) {
        for (std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
            for (int x = 1; x < 256; ++x) {
                for (int y = 1; y < 256; ++y) {
                    std::string a(length, 'k'), b(length, 'K');
                    a[at] = static_cast<char>(x);
                    b[at] = static_cast<char>(y);
                    const bool same = SameNameByBytes(a, b);
                    ASSERT_EQ(SameName(a, b), same) << length << " " << at << " " << x << " " << y;
                    if (same) {
                        ASSERT_EQ(NameHash(a), NameHash(b)) << length << " " << x << " " << y;
                    }
                }
            }
        }
    }
}

TEST(NameKeyTest, NamesOfOtherLengthsNeverPair) {
    EXPECT_FALSE(SameName("abc", "abcd"));
    EXPECT_FALSE(SameName("", "a"));
    EXPECT_TRUE(SameName("", ""));
    EXPECT_TRUE(SameName("Report 2019.final.DOCX", "REPORT 2019.FINAL.docx"));
    EXPECT_NE(NameHash("a"), NameHash("a "));
}

}  // namespace
