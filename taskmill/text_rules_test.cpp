/*
 * Pins down the text rules at their edges, mostly with tables of inputs and expected results. Each
 * table loop prints the input when a check fails, so a new case needs just a new row. The
 * functions that change their argument are checked for what they leave behind as well as for what
 * they return.
 */
#include "taskmill/text_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace taskmill {
namespace {

struct NumberCase {
    const char* word;
    std::optional<std::int32_t> value;
};

TEST(WholeNumber, SignPrefixAndDigitsFormA32BitValue) {
    // The smallest value is written as -2147483647 - 1 because 2147483648 doesn't fit a 32-bit int
    // literal. "$000000001" has nine digits and still passes, as only the value is limited.
    const NumberCase cases[] = {
        {"0", 0},
        {"17", 17},
        {"007", 7},
        {"+5", 5},
        {"-5", -5},
        {"$0A", 10},
        {"$ff", 255},
        {"$7FFFFFFF", 2147483647},
        {"$FFFFFFFF", -1},
        {"$000000001", 1},
        {"-$10", -16},
        {"%1", 1},
        {"%101", 5},
        {"-%11", -3},
        {"%11111111111111111111111111111111", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"+2147483647", 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseWholeNumber(c.word), c.value) << c.word;
}

// Covers missing digits, doubled signs or prefixes, digits outside the base, stray characters and
// values just past each limit, such as "$100000000", which is 2^32.
TEST(WholeNumber, AnythingElseIsNoNumber) {
    const char* const words[] = {
        "", "+", "-", "$", "%", "-$", "+%", "12a", "1.5", "1,000", "$G", "%2", "% 1", "0x10", "$$1",
        "--1", "+-1", "2147483648", "-2147483649", "$100000000", "%111111111111111111111111111111111",
        "99999999999999999999", "5+", " 5", "5 ",
    };
    for (const char* w : words) EXPECT_EQ(ParseWholeNumber(w), std::nullopt) << '"' << w << '"';
}

// 32767 and 32768 sit on either side of the 16-bit sign change; "x" shows that a refused word
// stays refused and doesn't become 0.
TEST(WholeNumber, IsStoredInItsLow16Bits) {
    EXPECT_EQ(ReadWholeNumber("32767"), 32767);
    EXPECT_EQ(ReadWholeNumber("32768"), -32768);
    EXPECT_EQ(ReadWholeNumber("65537"), 1);
    EXPECT_EQ(ReadWholeNumber("$FFFF"), -1);
    EXPECT_EQ(ReadWholeNumber("-1"), -1);
    EXPECT_EQ(ReadWholeNumber("x"), std::nullopt);
}

// Five spaces or tabs count as a separator line, but "===== " does not: its last character differs
// from the first.
TEST(SeparatorLine, FiveOrMoreOfOneNonAlphanumericCharacter) {
    const std::pair<const char*, bool> cases[] = {
        {"=====", true},     {"==========", true}, {"@@@@@", true},  {"-----", true},
        {"\t\t\t\t\t", true}, {"     ", true},      {"====", false},  {"AAAAA", false},
        {"zzzzz", false},    {"00000", false},     {"===== ", false}, {"==-==", false},
        {"", false},         {"=", false},
    };
    for (const auto& [text, separator] : cases) EXPECT_EQ(IsSeparatorLine(text), separator) << '"' << text << '"';
}

TEST(FirstWord, EndsAtTheFirstSpaceOrTabWhichIsDropped) {
    const struct {
        const char* text;
        const char* word;
        const char* rest;
    } cases[] = {
        {"copy a b", "copy", "a b"}, {"word", "word", ""},  {"a\t\tb", "a", "\tb"},
        {"a  b", "a", " b"},         {" a", "", "a"},       {"", "", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // This call shortens text, so the check of the rest has to follow it.
        EXPECT_EQ(TakeFirstWord(text), c.word) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(LeadingSpaces, OnlySpacesAreRemoved) {
    // The tab stops the trimming, so the space after it and the one at the end both survive.
    std::string text = "   \t x ";
    TrimLeadingSpaces(text);
    EXPECT_EQ(text, "\t x ");
    text = "    ";
    TrimLeadingSpaces(text);
    EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace taskmill
