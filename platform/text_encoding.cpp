/*
 * Converts between UTF-8 and UTF-16 and measures or checks UTF-8 text. Everything that reads UTF-8
 * steps through it with Decode, which moves on by at least one byte even on bad input, so those
 * loops end; each caller decides what a failure means. Everything that writes UTF-8 goes through
 * Encode. No state is kept between calls.
 */
#include "platform/text_encoding.h"

namespace plat {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; an invalid byte gives
// nothing (false) and advances by one. Encoded surrogates are accepted so that
// lone ones survive a round trip.
bool Decode(std::string_view text, std::size_t& i, char32_t& cp) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    // C0 and C1 could only start overlong two-byte forms, and F5 and above only values past
    // U+10FFFF, so they get length 0 like stray continuation bytes.
    std::size_t len = c < 0x80 ? 1 : c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c < 0xF5 ? 4 : 0;
    if (len == 0 || i + len > text.size()) {
        ++i;
        return false;
    }
    cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (std::size_t k = 1; k < len; ++k) {
        // Only the lead byte is given up, so the byte that broke the sequence is read again as a
        // possible start of its own.
        if ((b(i + k) & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        // Each continuation byte adds six bits: E6 97 A5 goes 0x6, 0x197, 0x65E5.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF) {
        ++i;
        return false;
    }
    i += len;
    return true;
}

// Surrogates are not singled out: 0xD800 takes the three-byte branch and becomes ED A0 80, which
// Decode reads back.
void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool NextCodePoint(std::string_view text, std::size_t& i, char32_t& cp) { return Decode(text, i, cp); }
void AppendUtf8(char32_t cp, std::string& out) { Encode(cp, out); }

namespace {

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c < 0xE000; }

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no sequence gives more UTF-16 units than it has bytes, as four bytes
    // give two units and a bad byte gives one.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        if (!Decode(utf8, i, cp)) cp = kReplacement;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here; its upper ten bits, 0x3D, give D83D and its lower ten,
            // 0x200, give DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // A surrogate without its partner fails this test and is encoded alone; a pair is joined,
        // and the index steps over its second half.
        if (IsHighSurrogate(c) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1]))
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        Encode(c, out);
    }
    return out;
}

std::size_t CharacterCount(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++n) {
        char32_t cp;
        // The result can be ignored, since a bad byte also moves i by one and so counts as one
        // character.
        Decode(utf8, i, cp);
    }
    return n;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        // A bad byte counts 1, matching the single replacement unit that Utf8ToUtf16 writes for
        // it.
        n += Decode(utf8, i, cp) && cp >= 0x10000 ? 2 : 1;
    }
    return n;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp;
        // Decode lets encoded surrogates through, so strict validity has to turn them away here.
        if (!Decode(text, i, cp) || (cp >= 0xD800 && cp < 0xE000)) return false;
    }
    return true;
}

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

std::string Utf16LeBytesToUtf8(std::string_view bytes) {
    // Halving rounds down, which drops an odd last byte.
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return Utf16ToUtf8(units);
}

}  // namespace plat
