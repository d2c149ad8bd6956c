/*
 * ReferenceMatch turns the mask into a list of ints, with literal characters upper-cased and below
 * 256 and wildcards from 256 up, so the two cannot collide. Reference then lays that list over the
 * name by recursion, trying each length a star could take. Ascii and SmallEnough are for callers
 * to ask first; ReferenceMatch checks neither.
 */
#include "fuzz/reference_wildcard.h"

#include <vector>

namespace fuzz {

namespace {

enum Token : int { Star = 256, DosStar, DosQm, DosDot };

char Up(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::vector<int> Tokens(std::string mask) {
    const bool endedInDot = !mask.empty() && mask.back() == '.';
    while (!mask.empty() && (mask.back() == '.' || mask.back() == ' ')) mask.pop_back();
    std::vector<int> t;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        const char next = i + 1 < mask.size() ? mask[i + 1] : '\0';
        if (c == '?' || c == '>') t.push_back(DosQm);
        else if (c == '.' && (next == '?' || next == '*')) t.push_back(DosDot);
        else if (c == '"') t.push_back(DosDot);
        else if (c == '*' && next == '.') t.push_back(DosStar);
        else if (c == '<') t.push_back(DosStar);
        else if (c == '*') t.push_back(Star);
        else t.push_back(static_cast<unsigned char>(Up(c)));
    }
    // A mask "a*." is trimmed to "a*", and its last Star becomes DosStar: "ab" still matches,
    // "a.b" no longer does.
    if (endedInDot && !mask.empty() && mask.back() == '*') t.back() = DosStar;
    return t;
}

struct Reference {
    const std::vector<int>& t;
    const std::string& n;
    // Index of the name's last dot, or size + 1 without one, which k never reaches.
    std::size_t lastDot;

    bool Match(std::size_t ti, std::size_t ni) const {
        if (ti == t.size()) return ni == n.size();
        switch (t[ti]) {
        case Star:
            for (std::size_t k = ni; k <= n.size(); ++k)
                if (Match(ti + 1, k)) return true;
            return false;
        case DosStar:
            // Any run that does not take the name's last dot.
            for (std::size_t k = ni; k <= n.size(); ++k) {
                if (Match(ti + 1, k)) return true;
                // Tested after the attempt, since the run may stop just before the dot.
                if (k == lastDot) return false;
            }
            return false;
        case DosQm:
            if (ni < n.size() && n[ni] != '.') return Match(ti + 1, ni + 1);
            while (ti < t.size() && t[ti] == DosQm) ++ti;
            return Match(ti, ni);
        case DosDot:
            // "a.*" matches "a" here: the dot is dropped at the name's end.
            if (ni == n.size()) return Match(ti + 1, ni);
            return n[ni] == '.' && Match(ti + 1, ni + 1);
        default:
            return ni < n.size() && Up(n[ni]) == t[ti] && Match(ti + 1, ni + 1);
        }
    }
};

}  // namespace

bool ReferenceMatch(const std::string& mask, std::string name) {
    if (name.empty()) return false;
    std::string trimmed = mask;
    while (!trimmed.empty() && (trimmed.back() == '.' || trimmed.back() == ' ')) trimmed.pop_back();
    if (trimmed.empty()) return false;
    if (trimmed == "*.*") return true;
    const std::vector<int> t = Tokens(mask);
    if (t.size() == 1 && t[0] == Star) return true;
    // An emptied name matches only masks that can match nothing, so "?" accepts ".."; the
    // empty-name test above must come first.
    if (name == "." || name == "..") name.clear();
    const std::size_t dot = name.rfind('.');
    return Reference{t, name, dot == std::string::npos ? name.size() + 1 : dot}.Match(0, 0);
}

bool Ascii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool SmallEnough(std::string_view mask, std::string_view name) {
    int stars = 0;
    for (char c : mask) stars += c == '*' || c == '<';
    return stars <= 5 && mask.size() <= 40 && name.size() <= 60;
}

}  // namespace fuzz
