/*
 * Takes path text apart and puts it together again by scanning characters, without asking the file
 * system. The functions with a style parameter settle Native through Resolve, while AbsolutePath,
 * LongForm, NeedsLongForm and IsDeviceName apply the Windows rules on every build.
 * WindowsDriveLength ties them together: its answer tells where the components begin and which
 * part of a base a rooted path borrows. A relative path has to pass through AbsolutePath before
 * LongForm, which expects a drive part at the front.
 */
#include "platform/path.h"

#include <vector>

#include "platform/text_encoding.h"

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

namespace {

constexpr std::string_view kLongPrefix = "\\\\?\\";
constexpr std::string_view kLongUnc = "\\\\?\\UNC\\";

bool Win(char c) { return c == '\\' || c == '/'; }

// Only the letters of text are raised, and only ASCII ones, so prefix must be given in upper case;
// a lower-case letter in it would match nothing.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i], b = prefix[i];
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
        if (a != b) return false;
    }
    return true;
}

// Length of "server\share" at the front of text, or 0 when either is missing.
std::size_t ServerShareLength(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && !Win(text[i])) ++i;
    // In "server\" the scan stops at 6 and nothing follows, so there is no share; a doubled
    // separator after the server is refused too.
    if (i == 0 || i + 1 >= text.size() || Win(text[i + 1])) return 0;
    ++i;
    while (i < text.size() && !Win(text[i])) ++i;
    return i;
}

std::size_t WindowsDriveLength(std::string_view text) {
    if (text.substr(0, kLongPrefix.size()) == kLongPrefix) {
        const std::string_view rest = text.substr(kLongPrefix.size());
        if (StartsWithNoCase(rest, "UNC\\")) {
            const std::size_t share = ServerShareLength(rest.substr(4));
            // For "\\?\UNC\srv\sh\x" the part "srv\sh" counts 6, and with the 8 characters in
            // front of it the drive part is 14 long.
            return share ? kLongUnc.size() + share : 0;
        }
        return rest.size() >= 2 && rest[1] == ':' ? kLongPrefix.size() + 2 : 0;
    }
    if (text.size() >= 2 && text[1] == ':') return 2;
    // A "?" in third place is no server name: "//?/C:/x" misses the prefix test above, which knows
    // backslashes only, and must not pass for a share here.
    if (text.size() >= 2 && Win(text[0]) && Win(text[1]) && (text.size() < 3 || text[2] != '?')) {
        const std::size_t share = ServerShareLength(text.substr(2));
        return share ? 2 + share : 0;
    }
    return 0;
}

}  // namespace

std::size_t DrivePrefixLength(std::string_view text, PathStyle style) {
    return Resolve(style) == PathStyle::Windows ? WindowsDriveLength(text) : 0;
}

bool IsShareDrive(std::string_view text, PathStyle style) {
    const std::size_t drive = DrivePrefixLength(text, style);
    // "C:" and "\\?\C:" both end in a colon, whereas a share's drive part ends in the share's
    // name.
    return drive > 0 && text[drive - 1] != ':';
}

std::size_t LastSeparator(std::string_view text, PathStyle style) {
    // i stays one past the character looked at, so the unsigned count can run down to 0 without
    // wrapping.
    for (std::size_t i = text.size(); i > 0; --i)
        if (IsSeparator(text[i - 1], style)) return i - 1;
    return std::string_view::npos;
}

std::string AbsolutePath(std::string_view path, std::string_view base) {
    const std::size_t drive = WindowsDriveLength(path);
    const bool rooted = path.size() > drive && Win(path[drive]);
    // A drive part longer than 2 is a share or a long-form prefix, which is complete even with
    // nothing after it; "C:" is complete only with a separator behind it.
    if ((drive > 0 && rooted) || (drive > 2)) return std::string(path);
    // Text such as "\\server" has no drive part, yet must not be taken as rooted on base's drive.
    if (path.size() >= 2 && Win(path[0]) && Win(path[1])) return std::string(path);
    std::string rest(path.substr(drive));
    if (rooted) return std::string(base.substr(0, WindowsDriveLength(base))) + rest;
    // For "D:rel" the drive was cut off above, so base must already be the current directory of D:
    // "D:\ddir" gives "D:\ddir\rel".
    std::string full(base);
    if (!full.empty() && !Win(full.back())) full += '\\';
    return full + rest;
}

namespace {

// The views point into text, which must outlive them. The loop runs one step past the end so that
// the last part is closed like the others, and empty parts between separators are left out.
std::vector<std::string_view> Components(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !Win(text[i])) continue;
        if (i > start) parts.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

bool HasWildcard(std::string_view s) { return s.find_first_of("*?<>\"") != std::string_view::npos; }

std::string_view DropTrailingDotsAndBlanks(std::string_view s) {
    while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string LongForm(std::string_view fullPath, Spelling spelling) {
    if (fullPath.substr(0, kLongPrefix.size()) == kLongPrefix) return std::string(fullPath);
    const std::size_t drive = WindowsDriveLength(fullPath);
    std::string out = drive == 2 ? std::string(kLongPrefix) : std::string(kLongUnc);
    // A share loses its two leading separators, because the prefix already ends in one:
    // "//srv/share" becomes "\\?\UNC\srv\share". Every drive length but 2 is handled as a share.
    for (char c : fullPath.substr(drive == 2 ? 0 : 2, drive == 2 ? 2 : drive - 2)) out += Win(c) ? '\\' : c;
    std::vector<std::string_view> kept;
    const auto parts = Components(fullPath.substr(drive));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string_view part = parts[i];
        if (part == ".") continue;
        if (part == "..") {
            // With nothing left to remove, ".." is simply dropped, so the path never climbs above
            // its drive part.
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        const bool mask = i + 1 == parts.size() && HasWildcard(part);
        if (!mask && spelling == Spelling::AsShortForm) part = DropTrailingDotsAndBlanks(part);
        // A component made of dots and blanks alone, such as "...", may be empty by now and would
        // otherwise leave a doubled separator.
        if (!part.empty()) kept.push_back(part);
    }
    for (std::string_view part : kept) (out += '\\') += part;
    const bool trailing = !fullPath.empty() && Win(fullPath.back());
    // Without components the root itself is meant, and it needs its separator: "C:\a\.." gives
    // "\\?\C:\".
    if (kept.empty() || trailing) out += '\\';
    return out;
}

bool IsDeviceName(std::string_view component) {
    std::string_view base = component.substr(0, component.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    // The size is compared as well, since the prefix test alone would also accept longer names.
    if (StartsWithNoCase(base, "CONIN$") && base.size() == 6) return true;
    if (StartsWithNoCase(base, "CONOUT$") && base.size() == 7) return true;
    if (base.size() == 3)
        return StartsWithNoCase(base, "CON") || StartsWithNoCase(base, "PRN") ||
               StartsWithNoCase(base, "AUX") || StartsWithNoCase(base, "NUL");
    const bool port = StartsWithNoCase(base, "COM") || StartsWithNoCase(base, "LPT");
    if (!port) return false;
    const std::string_view digit = base.substr(3);
    if (digit.size() == 1) return digit[0] >= '1' && digit[0] <= '9';
    // Superscript one, two and three count as digits too.
    return digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

bool NeedsLongForm(std::string_view fullPath, std::size_t limit) {
    if (fullPath.substr(0, kLongPrefix.size()) == kLongPrefix) return false;
    // The limit counts UTF-16 units, not the bytes of the UTF-8 text.
    if (Utf16Length(fullPath) >= limit) return true;
    const std::size_t drive = WindowsDriveLength(fullPath);
    for (std::string_view part : Components(fullPath.substr(drive)))
        if (IsDeviceName(part)) return true;
    return false;
}

}  // namespace plat
