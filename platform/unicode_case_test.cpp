#include "platform/unicode_case.h"

#include <gtest/gtest.h>

namespace {

TEST(FoldNameCase, NamesThatDifferOnlyInLetterCaseFoldAlike) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"\xC3\x84x.txt", "\xC3\xA4X.TXT", true},                            // Äx / äX
        {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\xBF\xD0\xA0\xD0\x98", true},     // При / пРИ
        {"\xCE\xA3\xCE\xB1", "\xCF\x83\xCE\x91", true},                      // Σα / σΑ
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xC5\x82\xC3\x93" "D\xC5\xB9", true}, // Łódź / łÓDŹ
        {"\xEF\xBD\x81", "\xEF\xBC\xA1", true},                              // fullwidth a / A
        {"\xE6\x97\xA5", "\xE6\x97\xA5", true},
        {"\xC3\x9F", "SS", false},                                           // ß has no simple upper case
        {"\xF0\x90\x90\xA8", "\xF0\x90\x90\x80", false},                     // outside the BMP: kept
        {"a\xE4", "A\xE4", true},                                            // stray bytes kept
        {"a\xE4", "A\xC4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::FoldNameCase(c.a) == plat::FoldNameCase(c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
