// The pairing key of a file name: names pair when they are equal apart from
// the case of the ASCII letters; every other byte must be identical.
#pragma once
#include <string>
#include <string_view>

inline std::string NameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}
