// Win32 only: texts are UTF-8 inside the programs and UTF-16 at the system's
// wide calls; paths go to the system in the long form when the short one
// would not reach them.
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

// The limit of the short form: 260 for files, 248 for a directory to create.
constexpr std::size_t kShortPathLimit = 260;
constexpr std::size_t kShortDirectoryLimit = 248;

// The path as a wide call takes it: unchanged while short, in the long form
// ("\\?\" or "\\?\UNC\" and the full path) at or over limit or when a
// component names a device.
std::wstring SystemPath(const std::string& path, std::size_t limit = kShortPathLimit);

}  // namespace plat::win32
