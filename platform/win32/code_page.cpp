// Win32 only: MultiByteToWideChar from the ANSI code page.
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/text_encoding.h"
#include "platform/win32/wide.h"

namespace plat {

std::string FromSystemCodePage(std::string_view text) {
    if (text.empty()) return {};
    // The first call only measures. With an explicit length no terminating null is needed or
    // counted, so wide gets exactly n units.
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    // A failed conversion hands back the input bytes unchanged.
    if (n <= 0) return std::string(text);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return win32::Utf8FromWide(wide);
}

}  // namespace plat
