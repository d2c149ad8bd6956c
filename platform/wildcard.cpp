#include "platform/wildcard.h"

#include <cstdint>
#include <vector>

#include "platform/unicode_case.h"

namespace plat {

namespace {

// Tokens of a rewritten mask; every other value is an upper-cased code point.
constexpr char32_t kStar = 0x110000;     // any run
constexpr char32_t kDosStar = 0x110001;  // any run short of the name's last dot
constexpr char32_t kDosQm = 0x110002;    // one non-dot character, or nothing at a dot or the end
constexpr char32_t kDosDot = 0x110003;   // a dot, or nothing at the end

// Bytes that are no valid UTF-8 are taken as code page 1252 characters, so that
// names in the Windows ANSI code page still fold their letters.
char32_t Cp1252(unsigned char b) {
    static const char16_t k80[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    return b >= 0x80 && b < 0xA0 ? k80[b - 0x80] : b;
}

// Length of the valid UTF-8 sequence at s[i] and its code point, or 0.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void Decode(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        std::size_t len = DecodeUtf8(s, i, cp);
        if (len == 0) {
            cp = Cp1252(static_cast<unsigned char>(s[i]));
            len = 1;
        }
        out.push_back(cp);
        i += len;
    }
}

bool IsTrailingDrop(char32_t c) { return c == '.' || c == ' '; }

// The mask as the file system sees it: trailing dots and spaces dropped, the
// whole mask "*.*" made "*", and "*" and "?" turned into the DOS forms that
// reproduce the old 8.3 matching.
void Rewrite(std::string_view mask, std::vector<char32_t>& expr) {
    Decode(mask, expr);
    const bool endedInDot = !expr.empty() && expr.back() == '.';
    while (!expr.empty() && IsTrailingDrop(expr.back())) expr.pop_back();
    if (expr.size() == 3 && expr[0] == '*' && expr[1] == '.' && expr[2] == '*') {
        expr.assign(1, kStar);
        return;
    }
    const std::size_t n = expr.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = expr[i];
        const char32_t prev = i > 0 ? expr[i - 1] : 0;
        if (c == '.' && prev == '*') expr[i - 1] = kDosStar;
        if ((c == '?' || c == '*') && prev == '.') expr[i - 1] = kDosDot;
    }
    // Tokens already placed lie beyond the code points and pass through.
    for (char32_t& c : expr) {
        if (c == '*') c = kStar;
        else if (c == '?' || c == '>') c = kDosQm;
        else if (c == '<') c = kDosStar;
        else if (c == '"') c = kDosDot;
        else c = UpperCase(c);
    }
    if (endedInDot && n > 0 && expr[n - 1] == kStar) expr[n - 1] = kDosStar;
}

// Matches the expression against the name by dynamic programming over the
// expression from its end: row[i] tells whether the rest of the expression
// matches the name from position i. Time is expression length times name
// length and memory one row, whatever the mask holds, so a mask of thousands
// of wildcards can neither take long nor run deep.
class Matcher {
public:
    Matcher(const std::vector<char32_t>& e, const std::vector<char32_t>& upperName) : e_(e), n_(upperName) {
        lastDot_ = n_.size();
        for (std::size_t i = n_.size(); i > 0; --i)
            if (n_[i - 1] == '.') {
                lastDot_ = i - 1;
                break;
            }
    }

    bool Match() {
        const std::size_t nn = n_.size();
        next_.assign(nn + 1, 0);
        next_[nn] = 1;
        for (std::size_t pi = e_.size(); pi-- > 0;) {
            cur_.assign(nn + 1, 0);
            const char32_t c = e_[pi];
            // A run of DOS question marks may match nothing at a dot or at the
            // end: all of the run's rest is then skipped at once.
            if (c == kDosQm && (pi + 1 == e_.size() || e_[pi + 1] != kDosQm)) afterQms_ = next_;
            for (std::size_t ni = nn + 1; ni-- > 0;) cur_[ni] = Step(c, ni);
            next_.swap(cur_);
        }
        return next_[0] != 0;
    }

private:
    unsigned char Step(char32_t c, std::size_t ni) const {
        const std::size_t nn = n_.size();
        if (c == kStar) return next_[ni] || (ni < nn && cur_[ni + 1]);
        if (c == kDosStar) return next_[ni] || (ni < nn && ni != lastDot_ && cur_[ni + 1]);
        if (c == kDosQm) {
            if (ni == nn || n_[ni] == '.') return afterQms_[ni];
            return next_[ni + 1];
        }
        if (c == kDosDot) {
            if (ni == nn) return next_[ni];
            return n_[ni] == '.' && next_[ni + 1];
        }
        return ni < nn && n_[ni] == c && next_[ni + 1];
    }

    const std::vector<char32_t>& e_;
    const std::vector<char32_t>& n_;
    std::size_t lastDot_;
    std::vector<unsigned char> next_, cur_, afterQms_;
};

}  // namespace

WildcardMask::WildcardMask(std::string_view mask) { Rewrite(mask, expr_); }

bool WildcardMask::Matches(std::string_view name) const {
    if (name.empty() || expr_.empty()) return false;
    if (expr_.size() == 1 && expr_[0] == kStar) return true;
    // "." and ".." are matched as the empty name: only a mask of nothing but
    // wildcards finds them, as the Windows search does.
    std::vector<char32_t> chars;
    if (name != "." && name != "..") Decode(name, chars);
    for (char32_t& c : chars) c = UpperCase(c);
    return Matcher(expr_, chars).Match();
}

bool WildcardMatch(std::string_view mask, std::string_view name) { return WildcardMask(mask).Matches(name); }

bool HasWildcards(std::string_view mask) {
    for (char c : mask)
        if (c == '*' || c == '?' || c == '<' || c == '>' || c == '"') return true;
    return false;
}

}  // namespace plat
