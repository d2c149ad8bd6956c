// Win32 only: texts are UTF-8 inside the programs and UTF-16 at the system's
// wide calls; paths go to the system in the long form.
#pragma once
#include <string>
#include <string_view>

namespace plat::win32 {

// UTF-8, or the ANSI code page for a program that keeps its texts in it.
std::wstring Wide(std::string_view text);
std::string Utf8(std::wstring_view wide);
void SetCodePageTexts(bool codePage);
// Always UTF-8, whatever the program's texts are.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// The path as a wide call takes it: always the long form ("\\?\" or
// "\\?\UNC\" and the full path), so that every name is taken as it is
// spelled: one ending in dots or blanks, or a device's name ("CON",
// "AUX.txt"), is a file like any other.
std::wstring SystemPath(const std::string& path);

}  // namespace plat::win32
