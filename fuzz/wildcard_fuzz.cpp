// The wildcard rule of the directory search. The input's first line is the
// mask, the rest the name. Every input is matched; on ASCII input the answer
// must be that of the reference matcher written from the rules.
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/reference_wildcard.h"
#include "platform/wildcard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::AsText(data, size);
    const auto [mask, name] = fuzz::SplitFirstLine(input);
    // A name, and the mask a directory search is given, take at most 255 bytes.
    if (mask.size() > 255 || name.size() > 255) return 0;
    const bool answer = plat::WildcardMatch(mask, name);
    if (!fuzz::Ascii(input) || !fuzz::SmallEnough(mask, name)) return 0;
    fuzz::Check(answer == fuzz::ReferenceMatch(std::string(mask), std::string(name)),
                "the wildcard rule agrees with the reference matcher", input);
    return 0;
}
