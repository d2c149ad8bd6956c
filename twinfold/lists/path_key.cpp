#include "twinfold/lists/path_key.h"

#include "platform/path.h"
#include "platform/unicode_case.h"
#include "twinfold/lists/pair_names.h"

namespace {

// Where the next separator is, from at.
std::size_t NextSeparator(std::string_view path, std::size_t at, bool backslash) {
    return backslash ? path.find_first_of("/\\", at) : path.find('/', at);
}

}  // namespace

// Asked for every copy's two paths: whole names are appended at once.
std::string PathKey(std::string_view path) {
    static const bool backslash = plat::IsSeparator('\\');
    std::string key;
    key.reserve(path.size());
    std::size_t i = 0;
    while (i < path.size()) {
        const std::size_t sep = NextSeparator(path, i, backslash);
        const std::size_t end = sep == std::string_view::npos ? path.size() : sep;
        key.append(path.data() + i, end - i);
        if (end == path.size()) break;
        if (key.empty() || key.back() != '/') key += '/';
        i = end + 1;
    }
    if (key.size() > 1 && key.back() == '/') key.pop_back();
    if (PairNames() == NameRule::IgnoreCase) return plat::FoldNameCase(key);
    return key;
}
