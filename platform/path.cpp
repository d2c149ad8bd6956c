#include "platform/path.h"

namespace plat {

PathStyle Resolve(PathStyle style) {
    if (style != PathStyle::Native) return style;
#ifdef _WIN32
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

char Separator(PathStyle style) { return Resolve(style) == PathStyle::Windows ? '\\' : '/'; }

bool IsSeparator(char c, PathStyle style) {
    if (c == '/') return true;
    return c == '\\' && Resolve(style) == PathStyle::Windows;
}

std::size_t DrivePrefixLength(std::string_view text, PathStyle style) {
    if (Resolve(style) != PathStyle::Windows) return 0;
    return text.size() >= 2 && text[1] == ':' ? 2 : 0;
}

std::size_t LastSeparator(std::string_view text, PathStyle style) {
    for (std::size_t i = text.size(); i > 0; --i)
        if (IsSeparator(text[i - 1], style)) return i - 1;
    return std::string_view::npos;
}

}  // namespace plat
