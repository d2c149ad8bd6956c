// Win32 only: GetCurrentDirectoryW and GetFullPathNameW for the base of a relative path.
#include "platform/win32/wide.h"

#include <windows.h>

#include "platform/path.h"
#include "platform/text_encoding.h"

namespace plat::win32 {

namespace {
// Read by Wide and Utf8 at each call and not synchronized, so it is to be set before other threads
// convert texts.
bool codePageTexts = false;
}  // namespace

void SetCodePageTexts(bool codePage) { codePageTexts = codePage; }

std::wstring WideFromUtf8(std::string_view utf8) {
    const std::u16string u = Utf8ToUtf16(utf8);
    return std::wstring(u.begin(), u.end());
}

std::string Utf8FromWide(std::wstring_view wide) {
    // wchar_t has 16 bits on Windows, so the same units can be viewed as char16_t without a copy.
    return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

std::wstring Wide(std::string_view text) {
    if (!codePageTexts) return WideFromUtf8(text);
    if (text.empty()) return {};
    // The first call counts the wide characters, the second writes them. A failed count gives an
    // empty text.
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Utf8(std::wstring_view wide) {
    if (!codePageTexts) return Utf8FromWide(wide);
    // The system's conversion refuses a length of 0, so empty text is answered here.
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, wide.data(), size, text.data(), n, nullptr, nullptr);
    return text;
}

namespace {

std::wstring CurrentDirectory() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(buf.size()), buf.data());
        // When the directory fits, n is its length without the terminator; otherwise it is the
        // size needed. A failure gives 0 and so an empty string.
        if (n < buf.size()) return buf.substr(0, n);
        buf.resize(n);
    }
}

// The current directory of the drive of a text such as "D:name".
std::wstring DriveDirectory(wchar_t letter) {
    // The full path of a bare "D:" is the current directory of that drive.
    const wchar_t drive[] = {letter, L':', 0};
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFullPathNameW(drive, static_cast<DWORD>(buf.size()), buf.data(), nullptr);
        // Falls back to the drive's root, such as "D:\".
        if (n == 0) return std::wstring(drive) + L"\\";
        if (n < buf.size()) return buf.substr(0, n);
        buf.resize(n);
    }
}

bool Rooted(const std::string& path) {
    return !path.empty() && (path[0] == '\\' || path[0] == '/');
}

}  // namespace

// Makes a relative path absolute, then gives it the long form. This must happen here because the
// system does not resolve relative parts behind "\\?\". An empty path and one already starting
// with "\\?\" or "\\.\" are only converted.
std::wstring SystemPath(const std::string& path) {
    if (path.empty() || path.rfind("\\\\?\\", 0) == 0 || path.rfind("\\\\.\\", 0) == 0) return Wide(path);
    const std::size_t drive = DrivePrefixLength(path, PathStyle::Windows);
    std::string full = path;
    // "D:" and "D:name" depend on the current directory of D, while "D:\name" is already full. The
    // next branch resolves "name" and "\name" against the process's current directory but leaves
    // "\\server\share" alone.
    if (drive == 2 && (path.size() == 2 || !IsSeparator(path[2], PathStyle::Windows)))
        full = AbsolutePath(path, Utf8(DriveDirectory(static_cast<wchar_t>(path[0]))));
    else if (drive == 0 && !(path.size() >= 2 && Rooted(path) && IsSeparator(path[1], PathStyle::Windows)))
        full = AbsolutePath(path, Utf8(CurrentDirectory()));
    return Wide(LongForm(full, Spelling::AsWritten));
}

}  // namespace plat::win32
