#include "twinfold/lists/path_key.h"

#include "platform/path.h"
#include "platform/unicode_case.h"
#include "twinfold/lists/pair_names.h"

namespace {

// Asked for every copy's two paths: whole runs of a name are appended at once.
bool IsSep(char c, bool backslash) { return c == '/' || (backslash && c == '\\'); }

}  // namespace

std::string PathKey(std::string_view path) {
    static const bool backslash = plat::IsSeparator('\\');
    std::string key;
    key.reserve(path.size());
    std::size_t i = 0;
    while (i < path.size()) {
        if (IsSep(path[i], backslash)) {
            if (key.empty() || key.back() != '/') key += '/';
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < path.size() && !IsSep(path[end], backslash)) ++end;
        key.append(path.data() + i, end - i);
        i = end;
    }
    if (key.size() > 1 && key.back() == '/') key.pop_back();
    return PairNames() == NameRule::IgnoreCase ? plat::FoldNameCase(key) : key;
}
