// When two file names are the same name. On Windows names pair ignoring
// letter case, as its file systems compare them: every letter, by the folded
// form (plat::FoldNameCase) of a name with non-ASCII characters, so
// "\xC3\x84x.txt" pairs with "\xC3\xA4x.txt". On POSIX the file system keeps
// names that differ in case apart, so only byte-identical names pair, except
// on a file system that folds case (pair_names.h).
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/path.h"
#include "platform/text_encoding.h"
#include "platform/unicode_case.h"
#include "twinfold/base/text_helpers.h"

enum class NameRule { Exact, IgnoreCase };

inline NameRule NativeNameRule() {
    return plat::Resolve(plat::PathStyle::Native) == plat::PathStyle::Windows ? NameRule::IgnoreCase
                                                                              : NameRule::Exact;
}

namespace name_key_detail {

// Bytes at..at+7 of the text (fewer at its end, the missing high ones zero),
// as a little-endian word. A last part of a text of eight bytes or more is
// read as the text's last eight bytes shifted down, which saves the branches
// of a copy of variable length.
inline std::uint64_t Load(std::string_view text, std::size_t at) {
    std::uint64_t w = 0;
    const std::size_t left = text.size() - at;
    if (left >= 8) {
        std::memcpy(&w, text.data() + at, 8);
    } else if (std::endian::native == std::endian::little && text.size() >= 8) {
        std::memcpy(&w, text.data() + text.size() - 8, 8);
        w >>= 8 * (8 - left);
    } else {
        for (std::size_t k = 0; k < left; ++k)
            w |= std::uint64_t{static_cast<unsigned char>(text[at + k])} << (8 * k);
    }
    return w;
}

// The eight bytes of w with a to z made A to Z; every other byte, those of
// 0x80 and above included, unchanged.
inline std::uint64_t Upper8(std::uint64_t w) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;
    const std::uint64_t h = w & kLow7;
    const std::uint64_t atLeastA = h + 0x1F1F1F1F1F1F1F1Full;  // bit 7: h >= 'a'
    const std::uint64_t aboveZ = h + 0x0505050505050505ull;    // bit 7: h > 'z'
    const std::uint64_t lower = atLeastA & ~aboveZ & ~w & kHigh;
    return w ^ (lower >> 2);
}

}  // namespace name_key_detail

inline std::string NameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = UpperAscii(c);
    return key;
}

namespace name_key_detail {

inline bool FoldsEveryLetter(std::string_view name) { return !plat::IsAscii(name); }

}  // namespace name_key_detail

// The Windows comparison. ASCII names: equal apart from the case of the ASCII
// letters, eight bytes at a time (names are compared for every pair found);
// other names by their folded forms.
inline bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    using namespace name_key_detail;
    if (FoldsEveryLetter(a) || FoldsEveryLetter(b)) return plat::FoldNameCase(a) == plat::FoldNameCase(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); i += 8) {
        if (Upper8(Load(a, i)) != Upper8(Load(b, i))) return false;
    }
    return true;
}

namespace name_key_detail {

inline std::uint32_t HashOf(std::string_view name, NameRule rule) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
    for (std::size_t i = 0; i < name.size(); i += 8) {
        const std::uint64_t w = Load(name, i);
        h ^= rule == NameRule::IgnoreCase ? Upper8(w) : w;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

}  // namespace name_key_detail

// A hash of the name, eight bytes at a time (upper-cased, or folded for a
// non-ASCII name, under the Windows rule), with a final mix: the index takes
// the low bits.
inline std::uint32_t NameHash(std::string_view name, NameRule rule) {
    using namespace name_key_detail;
    if (rule == NameRule::IgnoreCase && FoldsEveryLetter(name)) return HashOf(plat::FoldNameCase(name), rule);
    return HashOf(name, rule);
}

inline bool SameName(std::string_view a, std::string_view b, NameRule rule) {
    return rule == NameRule::IgnoreCase ? SameNameIgnoringCase(a, b) : a == b;
}
