// Halting, warnings, the line end of every output line, and the text helpers
// of Twinfold. Everything goes to standard output. Positions count from 1.
// This header is a leaf: both halves of the program use it, and it includes
// nothing of the program's own.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

// Writes a line feed and flushes, so each line is out before the program goes on.
std::ostream& EndLine(std::ostream& out);

// Prints "Program halted by RunAbort, with following error message:", then two
// blanks and the message, and ends the process with exit code 1.
[[noreturn]] void RunAbort(std::string_view message);
[[noreturn]] void RunAbort2(std::string_view a, std::string_view b);
[[noreturn]] void RunAbort3(std::string_view a, std::string_view b, std::string_view c);
// Prints "WARNING: " and the message; the run goes on.
void RunWarning(std::string_view message);
void RunWarning2(std::string_view a, std::string_view b);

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
// Equal apart from the case of the ASCII letters.
bool EqualNoCase(std::string_view a, std::string_view b);
bool EqualsEither(std::string_view text, std::string_view a, std::string_view b);
bool EqualsAnyOf5(std::string_view text, std::string_view a, std::string_view b,
                  std::string_view c, std::string_view d, std::string_view e);
// Name part (before the last period) of at most 8 characters without a period,
// and extension (from the last period) of at most 4 characters.
bool IsEightDot3(std::string_view name);
