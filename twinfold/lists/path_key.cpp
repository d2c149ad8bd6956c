#include "twinfold/lists/path_key.h"

#include "platform/path.h"
#include "platform/unicode_case.h"
#include "twinfold/lists/pair_names.h"

std::string PathKey(std::string_view path) {
    std::string key;
    key.reserve(path.size());
    for (const char c : path) {
        if (!plat::IsSeparator(c)) key += c;
        else if (key.empty() || key.back() != '/') key += '/';
    }
    if (key.size() > 1 && key.back() == '/') key.pop_back();
    return PairNames() == NameRule::IgnoreCase ? plat::FoldNameCase(key) : key;
}
