/*
 * Checks that control-file bytes come out as the expected text, with a byte-order mark, without
 * one, and from the system's code page. The table's cases are decoded whole and again in small
 * blocks, where the decoder needs its calls in order: Survey for all blocks, EndSurvey, Decode for
 * the same blocks, Finish.
 */
#include "twinfold/command/control_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/conditions.h"

namespace {

using namespace std::string_literals;

TEST(DecodeControlText, ByteOrderMarksAreReadOnBothBuilds) {
    // Some literals are split because a following "a" or "b" would be read as another hex digit;
    // the s suffix keeps the embedded NULs.
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"a\tb\n", "a\tb\n"},
        {"\xEF\xBB\xBF" "a\tb\n", "a\tb\n"},
        {"\xEF\xBB\xBF" "\xC3\xA4\tb", "\xC3\xA4\tb"},
        {"\xEF\xBB\xBF", ""},
        {"\xFF\xFE" "a\0\t\0b\0\r\0\n\0"s, "a\tb\r\n"},
        {"\xFF\xFE" "\xE5\x65\x2C\x67\x9E\x8A\t\0=\xD8\0\xDE"s, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\t\xF0\x9F\x98\x80"},
        {"\xFF\xFE", ""},
        {"\xC3\x9C" "ber\tb", "\xC3\x9C" "ber\tb"},  // valid UTF-8 without a mark
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "x", "\xEF\xBB\xBF" "x"},  // only the first mark goes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeControlText(c.bytes), c.text) << c.bytes;
        // Read in blocks of any size, a file gives the same text: no mark,
        // character or pair of surrogates is cut at a block's end.
        for (std::size_t block : {1, 2, 3, 5}) {
            // A decoder carries state from block to block, so each size gets a new one. With
            // one-byte blocks, the high surrogate 3D D8 is held back until 00 DE has arrived.
            ControlTextDecoder decoder;
            for (std::size_t at = 0; at < c.bytes.size(); at += block)
                decoder.Survey(std::string_view(c.bytes).substr(at, block));
            decoder.EndSurvey();
            std::string text;
            for (std::size_t at = 0; at < c.bytes.size(); at += block)
                decoder.Decode(std::string_view(c.bytes).substr(at, block), text);
            decoder.Finish(text);
            EXPECT_EQ(text, c.text) << c.bytes << " in blocks of " << block;
        }
    }
}

TEST(DecodeControlText, OtherTextIsTakenFromTheSystemsCodePage) {
    // The last E9 has no line feed after it, so on Windows a code-page text gets it only from
    // Finish.
    const std::string bytes = "\xC4x\t\xE9t\xE9";
    if (ts::AnsiCodePageIs1252())
        EXPECT_EQ(DecodeControlText(bytes), "\xC3\x84x\t\xC3\xA9t\xC3\xA9");
    else if (!ts::IsWindowsBuild())
        EXPECT_EQ(DecodeControlText(bytes), bytes);
    else
        GTEST_SKIP() << "the ANSI code page is not 1252";
}

}  // namespace
