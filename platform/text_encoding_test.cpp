/*
 * Checks the conversions against fixed byte strings: whole texts both ways, lone surrogates,
 * malformed bytes and raw little-endian input. Bytes are written as escapes, so the expectations
 * do not depend on the encoding of the source.
 */
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RoundTrip {
    const char* utf8;
    std::u16string utf16;
    // Code points, not units: the emoji case has 10 characters but 11 UTF-16 units.
    std::size_t characters;
};

TEST(TextEncoding, Utf8AndUtf16CarryTheSameCharacters) {
    const RoundTrip cases[] = {
        {"", u"", 0},
        {"plain.txt", u"plain.txt", 9},
        {"\xC3\x9C" "berblick.txt", u"\u00DCberblick.txt", 13},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", u"\u65E5\u672C\u8A9E.txt", 7},
        {"\xD0\x9F\xD1\x80\xD0\xB8", u"\u041F\u0440\u0438", 3},
        {"emoji\xF0\x9F\x98\x80.txt", u"emoji\U0001F600.txt", 10},
    };
    for (const RoundTrip& c : cases) {
        EXPECT_EQ(plat::Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(plat::Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
        EXPECT_EQ(plat::CharacterCount(c.utf8), c.characters) << c.utf8;
        EXPECT_EQ(plat::Utf16Length(c.utf8), c.utf16.size()) << c.utf8;
        EXPECT_TRUE(plat::IsValidUtf8(c.utf8)) << c.utf8;
    }
}

TEST(TextEncoding, ALoneSurrogateOfASystemNameSurvivesTheRoundTrip) {
    // Neither surrogate has a partner: D800 is followed by a letter, and DC01 ends the name.
    const std::u16string name = u"a\xD800" u"b\xDC01";
    const std::string utf8 = plat::Utf16ToUtf8(name);
    EXPECT_EQ(plat::Utf8ToUtf16(utf8), name);
    EXPECT_FALSE(plat::IsValidUtf8(utf8));
}

TEST(TextEncoding, BytesOutsideUtf8CountOneEachAndBecomeReplacementCharacters) {
    // E4 announces three bytes but x continues nothing, so E4 counts alone, then x, then FF.
    EXPECT_EQ(plat::CharacterCount("\xE4x\xFF"), 3u);
    EXPECT_EQ(plat::Utf8ToUtf16("\xE4x"), u"\uFFFDx");
    EXPECT_FALSE(plat::IsValidUtf8("\xE4x"));
    EXPECT_FALSE(plat::IsValidUtf8("\xC0\x80"));  // overlong
    EXPECT_FALSE(plat::IsValidUtf8("\xE6\x97"));  // cut short
    EXPECT_TRUE(plat::IsAscii("abc"));
    EXPECT_FALSE(plat::IsAscii("\xC3\xA4"));
}

TEST(TextEncoding, LittleEndianUtf16BytesBecomeUtf8) {
    // The length is given because the bytes include zeros; the last four, 3D D8 00 DE, are the
    // pair D83D DE00.
    EXPECT_EQ(plat::Utf16LeBytesToUtf8(std::string("A\0\xE4\0=\xD8\0\xDE", 8)), "A\xC3\xA4\xF0\x9F\x98\x80");
    EXPECT_EQ(plat::Utf16LeBytesToUtf8(std::string("A\0B", 3)), "A");
}

}  // namespace
