// The text helpers of Twinfold: joins and the 1-based position helpers of its
// design, and the name tests. A leaf header like halt.h.
#pragma once
#include <string>
#include <string_view>

// The destination may be the same text as a: the join then appends.
void Join2(std::string& dest, std::string_view a, std::string_view b);
void Join3(std::string& dest, std::string_view a, std::string_view b, std::string_view c);
void Join5(std::string& dest, std::string_view a, std::string_view b, std::string_view c,
           std::string_view d, std::string_view e);
void Append2(std::string& dest, std::string_view a, std::string_view b);
void Append3(std::string& dest, std::string_view a, std::string_view b, std::string_view c);
void Append4(std::string& dest, std::string_view a, std::string_view b, std::string_view c,
             std::string_view d);
// Removes n characters from position p; p outside the text leaves it alone; a
// count that reaches the end cuts the text at p.
void DelChars(std::string& text, int p, int n);
// 1-based position of the first occurrence of pattern at s or later, or 0.
int PosFrom(std::string_view text, std::string_view pattern, int s);
// dest = up to n characters of text from position p (empty when out of range).
void CopyChars(std::string& dest, std::string_view text, int p, int n);
// The upper case of an ASCII letter; every other character is itself.
inline char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// Equal apart from the case of the ASCII letters.
bool EqualNoCase(std::string_view a, std::string_view b);
bool EqualsEither(std::string_view text, std::string_view a, std::string_view b);
bool EqualsAnyOf5(std::string_view text, std::string_view a, std::string_view b,
                  std::string_view c, std::string_view d, std::string_view e);
// Name part (before the last period) of at most 8 characters without a period,
// and extension (from the last period) of at most 4 characters; characters,
// not bytes, of a UTF-8 name.
bool IsEightDot3(std::string_view name);
