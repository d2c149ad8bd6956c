#include "platform/display_width.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/terminal.h"

namespace {

TEST(DisplayWidth, TextTakesTheColumnsATerminalShowsItIn) {
    const struct {
        std::string text;
        std::size_t columns;
    } cases[] = {
        {"", 0},
        {"abc.txt", 7},
        {"\xC3\xA9t\xC3\xA9", 3},                         // precomposed é
        {"e\xCC\x81t\xCC\x81", 2},                        // e and t with a combining acute accent
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 6},      // 日本語
        {"\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB.txt", 12},  // ファイル.txt
        {"\xEF\xBD\xB1", 1},                              // half-width katakana
        {"\xEF\xBC\xA1", 2},                              // full-width A
        {"\xF0\x9F\x98\x80", 2},                          // an emoji
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 4},          // an emoji and its skin tone: two pictures at most
        {"a\xE2\x80\x8D" "b", 2},                         // a zero-width joiner
        {"\xEA\xB0\x80", 2},                              // a Hangul syllable
        {"\xE1\x84\x80\xE1\x85\xA1", 2},                  // a leading and a vowel jamo: one block
        {"\xF0\xA0\x80\x80", 2},                          // CJK extension B
        {"\xD7\x90\xD6\xB7", 1},                          // Hebrew letter and point
        {"\xC3", 1},                                      // a broken sequence: one replacement character
        {"\x80\x80", 2},
        {"\xE6\x97", 1},
        {"a\tb", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::TextColumns(c.text), c.columns) << c.text;
}

TEST(DisplayWidth, NextCharacterReadsOneCharacterOrOneBrokenSequence) {
    const std::string text = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\xC3z";
    const std::pair<std::size_t, char32_t> want[] = {
        {1, U'a'}, {3, 0xE9}, {6, 0x65E5}, {10, 0x1F600}, {11, 0xFFFD}, {12, U'z'}};
    std::size_t at = 0;
    for (const auto& [end, c] : want) {
        char32_t got = 0;
        at = plat::NextCharacter(text, at, got);
        EXPECT_EQ(at, end);
        EXPECT_EQ(static_cast<unsigned long>(got), static_cast<unsigned long>(c)) << end;
    }
}

// Where the system says how many columns a character takes, every printable
// character takes as many here.
TEST(DisplayWidth, AgreesWithTheSystemOnEveryPrintableCharacter) {
    if (!ts::SystemCharacterColumns(U'a')) GTEST_SKIP() << "the system does not say";
    int differ = 0;
    for (char32_t c = 0x20; c < 0x110000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        const auto system = ts::SystemCharacterColumns(c);
        if (!system || *system < 0) continue;
        if (plat::CharacterColumns(c) != *system && ++differ <= 10)
            ADD_FAILURE() << std::hex << static_cast<unsigned long>(c) << ": " << plat::CharacterColumns(c)
                          << " columns, the system says " << *system;
    }
    EXPECT_EQ(differ, 0);
}

}  // namespace
