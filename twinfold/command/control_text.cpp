#include "twinfold/command/control_text.h"

#include "platform/text_encoding.h"

std::string DecodeControlText(std::string_view bytes) {
    constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) return std::string(bytes.substr(kUtf8Bom.size()));
    if (bytes.substr(0, kUtf16LeBom.size()) == kUtf16LeBom)
        return plat::Utf16LeBytesToUtf8(bytes.substr(kUtf16LeBom.size()));
    if (plat::IsAscii(bytes) || plat::IsValidUtf8(bytes)) return std::string(bytes);
    return plat::FromSystemCodePage(bytes);
}
