#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "twinfold/base/halt.h"
#include "twinfold/base/text_helpers.h"

namespace {

struct DelCase {
    std::string text;
    int p, n;
    std::string want;
};

TEST(DelChars, RemovesCutsOrLeavesTheTextByPositionAndCount) {
    const std::vector<DelCase> cases = {
        {"abcdef", 2, 2, "adef"},    // from the middle
        {"abcdef", 1, 1, "bcdef"},   // the first character
        {"abcdef", 6, 1, "abcde"},   // the last character
        {"abcdef", 0, 2, "abcdef"},  // position 0: unchanged
        {"abcdef", -3, 2, "abcdef"},
        {"abcdef", 7, 1, "abcdef"},  // beyond the end: unchanged
        {"abcdef", 4, 3, "abc"},     // reaching the last character cuts there
        {"abcdef", 4, 99, "abc"},    // passing it too
        {"abcdef", 1, 6, ""},
        {"", 1, 1, ""},
    };
    for (const auto& c : cases) {
        std::string t = c.text;
        DelChars(t, c.p, c.n);
        EXPECT_EQ(t, c.want) << c.text << " p=" << c.p << " n=" << c.n;
    }
}

struct PosCase {
    std::string text, pattern;
    int s, want;
};

TEST(PosFrom, FindsTheFirstWholeOccurrenceAtOrAfterTheStart) {
    const std::vector<PosCase> cases = {
        {"abcabc", "bc", 1, 2},
        {"abcabc", "bc", 2, 2},
        {"abcabc", "bc", 3, 5},   // the occurrence ends on the last character
        {"abcabc", "bc", 6, 0},   // the rest is shorter than the pattern
        {"abcabc", "bc", 7, 0},   // just past the end
        {"abcabc", "bc", 99, 0},
        {"abcabc", "bc", 0, 0},   // start before the text
        {"abcabc", "", 1, 0},     // an empty pattern is never found
        {"ab", "abc", 1, 0},      // a pattern longer than the text
        {"/r_x", "/R", 1, 0},     // letter case matters
        {"/r_x", "/r", 1, 1},
        {"a;b;c", ";", 3, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PosFrom(c.text, c.pattern, c.s), c.want) << c.text << " / " << c.pattern << " from " << c.s;
}

struct CopyCase {
    std::string text;
    int p, n;
    std::string want;
};

TEST(CopyChars, CopiesUpToCountCharactersFromThePosition) {
    const std::vector<CopyCase> cases = {
        {"abcdef", 2, 3, "bcd"},
        {"abcdef", 1, 6, "abcdef"},
        {"abcdef", 4, 99, "def"},  // a count beyond the rest copies the rest
        {"abcdef", 7, 2, ""},      // one past the last character
        {"abcdef", 8, 2, ""},
        {"abcdef", 0, 2, ""},
        {"abcdef", 2, 0, ""},
        {"abcdef", 2, -1, ""},
    };
    for (const auto& c : cases) {
        std::string d = "previous";
        CopyChars(d, c.text, c.p, c.n);
        EXPECT_EQ(d, c.want) << c.text << " p=" << c.p << " n=" << c.n;
    }
}

TEST(Joins, JoinIntoTheFirstPartAppendsAndOtherAliasesStayIntact) {
    std::string d = "old";
    Join2(d, "a", "b");
    EXPECT_EQ(d, "ab");
    Join3(d, d, "c", "d");
    EXPECT_EQ(d, "abcd");
    Join5(d, "1", "2", "3", "4", "5");
    EXPECT_EQ(d, "12345");
    std::string s = "xy";
    Join2(s, "<", s);  // the destination as a later part
    EXPECT_EQ(s, "<xy");
    Join3(s, std::string_view(s).substr(1), "|", std::string_view(s).substr(0, 1));
    EXPECT_EQ(s, "xy|<");
    std::string a = "dir";
    Append2(a, "/", "x");
    Append3(a, ";", a, ".");
    EXPECT_EQ(a, "dir/x;dir/x.");
    Append4(a, "1", "2", "3", "4");
    EXPECT_EQ(a, "dir/x;dir/x.1234");
    std::string longText(1000, 'q');
    Join2(longText, longText, longText);  // messages are never cut
    EXPECT_EQ(longText.size(), 2000u);
}

TEST(EqualNoCase, IgnoresOnlyTheCaseOfAsciiLetters) {
    EXPECT_TRUE(EqualNoCase("/Q", "/q"));
    EXPECT_TRUE(EqualNoCase("CtrlZ", "cTRLz"));
    EXPECT_TRUE(EqualNoCase("", ""));
    EXPECT_FALSE(EqualNoCase("/q", "/q "));
    EXPECT_FALSE(EqualNoCase("abc", "abd"));
    EXPECT_FALSE(EqualNoCase("\xe4", "\xc4"));  // accented letters compare exactly
    EXPECT_FALSE(EqualNoCase("@", "`"));          // neighbours of the letter ranges
    EXPECT_FALSE(EqualNoCase("[", "{"));
    EXPECT_TRUE(EqualsEither("del1", "Delete1", "Del1"));
    EXPECT_FALSE(EqualsEither("Dele1", "Delete1", "Del1"));
    EXPECT_TRUE(EqualsAnyOf5("SYN", "UpdateB", "Synchronize", "Synch", "Sync", "Syn"));
    EXPECT_TRUE(EqualsAnyOf5("updateb", "UpdateB", "Synchronize", "Synch", "Sync", "Syn"));
    EXPECT_FALSE(EqualsAnyOf5("Sy", "UpdateB", "Synchronize", "Synch", "Sync", "Syn"));
}

TEST(IsEightDot3, TestsOnlyTheLengthsOfNamePartAndExtension) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"ABCDEFGH.TXT", true},   // 8 and 3
        {"abcdefgh.txt", true},   // lower case is allowed
        {"a b.c", true},          // so are blanks
        {"ABCDEFGHI.TXT", false}, // 9-character name part
        {"ABC.HTML", false},      // 4-letter extension
        {"A.B.C", false},         // two periods
        {".profile", false},      // only an extension, longer than 3 after the period
        {".abc", true},           // only an extension, 3 after the period
        {"README", true},         // no extension
        {"ABCDEFGH", true},
        {"ABCDEFGHI", false},
        {"\xC3\x9C" "bersich.txt", true},         // 8 characters in 9 bytes
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", true},  // 3 characters in 9 bytes
        {"abc.\xC3\xA4\xC3\xB6\xC3\xBC", true},             // extension of 3 characters in 6 bytes
        {"\xC3\x9C" "berblick.txt", false},        // 9 characters
        {"emoji\xF0\x9F\x98\x80.txt", true},       // 6 characters
        {"NAME.", true},          // a single final period
        {"", true},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(IsEightDot3(name), want) << name;
}

}  // namespace
