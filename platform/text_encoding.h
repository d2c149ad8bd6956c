// Texts inside the programs are UTF-8; these are the conversions at the edges.
// UTF-16 here is the system's wide text on Windows. A lone surrogate of
// UTF-16 (which a Windows name may hold) is carried in UTF-8 as its own
// three-byte sequence, so every name read from the system goes back to it
// unchanged; a byte that is not part of valid UTF-8 becomes U+FFFD in UTF-16.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// Characters (code points) of a text; each byte that is not part of valid
// UTF-8 counts as one character.
std::size_t CharacterCount(std::string_view utf8);
// Length of the text in UTF-16 code units.
std::size_t Utf16Length(std::string_view utf8);
bool IsValidUtf8(std::string_view text);
bool IsAscii(std::string_view text);
// The code point at text[i], i moved past it; false (i moved by one) for a
// byte that is not part of valid UTF-8.
bool NextCodePoint(std::string_view text, std::size_t& i, char32_t& cp);
void AppendUtf8(char32_t cp, std::string& out);
// Little-endian UTF-16 bytes (an odd last byte is dropped) as UTF-8.
std::string Utf16LeBytesToUtf8(std::string_view bytes);

// Text of the system's ANSI code page as UTF-8 (Windows); unchanged on POSIX,
// whose names and files are bytes.
std::string FromSystemCodePage(std::string_view text);

}  // namespace plat
