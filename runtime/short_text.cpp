/*
 * Caps strings at MaxText, in a copy or while appending.
 */
#include "runtime/short_text.h"

namespace rt {

std::string Cut(std::string_view text) {
    return std::string(text.substr(0, MaxText));
}

void AppendCut(std::string& text, std::string_view tail) {
    if (text.size() >= MaxText) {
        text.resize(MaxText);
        return;
    }
    // The early return keeps this subtraction from wrapping.
    text.append(tail.substr(0, MaxText - text.size()));
}

}  // namespace rt
