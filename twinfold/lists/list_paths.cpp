/*
 * Cuts, completes and compares paths as text, under the rules of the style passed in. A side text
 * is split into elements, and each of these into directory and mask. EndsSeparated decides for
 * WithSeparator whether a separator is due, and SearchAllPattern builds on that.
 */
#include "twinfold/lists/list_paths.h"

#include <algorithm>

#include "platform/unicode_case.h"

#include "twinfold/base/halt.h"
#include "twinfold/base/text_helpers.h"
#include "twinfold/lists/pair_names.h"

using plat::PathStyle;

// For "a;b;" start goes from 0 to 2 to 4, the size, and the loop ends after two elements. "a;;b"
// keeps its empty middle element.
std::vector<std::string> SideElements(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    do {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    } while (start < text.size());
    return out;
}

MaskPath SplitMaskPath(std::string_view element, PathStyle style) {
    const std::size_t sep = plat::LastSeparator(element, style);
    const std::size_t drive = plat::DrivePrefixLength(element, style);
    // "C:f" has no separator and is cut after the drive, at 2. In a bare share the last separator
    // lies inside the drive prefix, and the larger value keeps the share whole.
    const std::size_t cut = sep == std::string_view::npos ? drive : std::max(drive, sep + 1);
    MaskPath result{std::string(element.substr(0, cut)), std::string(element.substr(cut))};
    if (result.Mask == "." || result.Mask == "..") {
        result.Directory = std::string(element);
        result.Mask.clear();
    }
    return result;
}

bool EndsSeparated(std::string_view path, PathStyle style) {
    if (path.empty()) return false;
    return plat::IsSeparator(path.back(), style) ||
           (plat::DrivePrefixLength(path, style) == path.size() && !plat::IsShareDrive(path, style));
}

std::string WithSeparator(std::string_view dir, PathStyle style) {
    std::string result(dir);
    // An empty text must stay empty: a lone separator would name the root instead of the current
    // directory.
    if (!result.empty() && !EndsSeparated(result, style)) result += plat::Separator(style);
    return result;
}

std::string AsDirectory(std::string_view dir, PathStyle style) {
    std::string result(dir);
    // Empty text has size 0 and prefix length 0, so it becomes "."; "C:" becomes "C:.".
    if (result.size() == plat::DrivePrefixLength(result, style))
        result += plat::IsShareDrive(result, style) ? "\\." : ".";
    return result;
}

std::string SearchAllPattern(std::string_view path, PathStyle style) {
    std::string pattern = path.empty() ? std::string() : WithSeparator(path, style);
    return pattern + "*.*";
}

bool SameDirectoryText(std::string_view a, std::string_view b, PathStyle style) {
    const bool fold = plat::Resolve(style) == PathStyle::Windows ||
                      (PairNames() == NameRule::IgnoreCase && NativeNameRule() == NameRule::Exact);
    return fold ? plat::FoldNameCase(a) == plat::FoldNameCase(b) : a == b;
}

bool SameDrive(std::string_view a, std::string_view b, PathStyle style) {
    // Without a prefix the compared part is empty, which equals only another empty one.
    return EqualNoCase(a.substr(0, plat::DrivePrefixLength(a, style)),
                       b.substr(0, plat::DrivePrefixLength(b, style)));
}

std::string TargetDirectoryOf(std::string_view targetPath, PathStyle style) {
    const std::size_t sep = plat::LastSeparator(targetPath, style);
    if (sep != std::string_view::npos) return std::string(targetPath.substr(0, sep));
    // A bare drive stays whole: without its colon it would name a directory
    // in the current one.
    return std::string(targetPath.substr(0, plat::DrivePrefixLength(targetPath, style)));
}
