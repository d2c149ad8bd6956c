#include "twinfold/command/control_text.h"

#include <algorithm>

#include "platform/path.h"
#include "platform/text_encoding.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

// Only Windows takes text that is not UTF-8 from a code page: on POSIX the
// bytes stay as they are, valid or not, and need no survey.
bool CodePageConverts() { return plat::Resolve(plat::PathStyle::Native) == plat::PathStyle::Windows; }

bool IsHighSurrogate(unsigned char low, unsigned char high) {
    const unsigned unit = low | static_cast<unsigned>(high) << 8;
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

// A UTF-8 sequence never holds a line feed, so the file is valid UTF-8 when
// each of its lines is.
void ControlTextDecoder::Survey(std::string_view block) {
    bytes_ += block.size();
    lines_ += static_cast<std::size_t>(std::count(block.begin(), block.end(), '\n'));
    tabs_ += static_cast<std::size_t>(std::count(block.begin(), block.end(), '\t'));
    if (head_.size() < kUtf8Bom.size())
        head_.append(block.substr(0, kUtf8Bom.size() - head_.size()));
    if (!CodePageConverts() || !allUtf8_) return;
    for (std::size_t start = 0; start < block.size();) {
        const std::size_t lf = block.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? block.size() : lf;
        pending_.append(block.substr(start, end - start));
        if (lf == std::string_view::npos) break;
        allUtf8_ = allUtf8_ && plat::IsValidUtf8(pending_);
        pending_.clear();
        start = lf + 1;
    }
}

std::size_t ControlTextDecoder::MostPairs() const {
    return std::min({lines_, tabs_, bytes_ / 4 + 1});
}

void ControlTextDecoder::EndSurvey() {
    allUtf8_ = allUtf8_ && plat::IsValidUtf8(pending_);
    pending_.clear();
    if (std::string_view(head_).substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        encoding_ = Encoding::Utf8;
        skip_ = kUtf8Bom.size();
    } else if (std::string_view(head_).substr(0, kUtf16LeBom.size()) == kUtf16LeBom) {
        encoding_ = Encoding::Utf16Le;
        skip_ = kUtf16LeBom.size();
    } else {
        encoding_ = allUtf8_ || !CodePageConverts() ? Encoding::Utf8 : Encoding::CodePage;
    }
}

void ControlTextDecoder::Decode(std::string_view block, std::string& out) {
    const std::size_t skipped = block.size() < skip_ ? block.size() : skip_;
    block.remove_prefix(skipped);
    skip_ -= skipped;
    switch (encoding_) {
    case Encoding::Utf8: out.append(block); break;
    case Encoding::CodePage:
        // Line by line: a line feed is never part of a character of a code
        // page, so no character is cut.
        for (std::size_t start = 0; start < block.size();) {
            const std::size_t lf = block.find('\n', start);
            const std::size_t end = lf == std::string_view::npos ? block.size() : lf + 1;
            pending_.append(block.substr(start, end - start));
            if (lf == std::string_view::npos) break;
            out += plat::FromSystemCodePage(pending_);
            pending_.clear();
            start = end;
        }
        break;
    case Encoding::Utf16Le: {
        pending_.append(block);
        std::size_t whole = pending_.size() & ~static_cast<std::size_t>(1);
        // A pair of surrogates is decoded together.
        if (whole >= 2 && IsHighSurrogate(static_cast<unsigned char>(pending_[whole - 2]),
                                          static_cast<unsigned char>(pending_[whole - 1])))
            whole -= 2;
        out += plat::Utf16LeBytesToUtf8(std::string_view(pending_).substr(0, whole));
        pending_.erase(0, whole);
        break;
    }
    }
}

void ControlTextDecoder::Finish(std::string& out) {
    if (encoding_ == Encoding::CodePage) out += plat::FromSystemCodePage(pending_);
    if (encoding_ == Encoding::Utf16Le) out += plat::Utf16LeBytesToUtf8(pending_);
    pending_.clear();
}

std::string DecodeControlText(std::string_view bytes) {
    ControlTextDecoder decoder;
    decoder.Survey(bytes);
    decoder.EndSurvey();
    std::string text;
    decoder.Decode(bytes, text);
    decoder.Finish(text);
    return text;
}
