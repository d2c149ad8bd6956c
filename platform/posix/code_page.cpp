// POSIX only: names and files are bytes; there is no code page to convert from.
#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace plat {

std::string FromSystemCodePage(std::string_view text) { return std::string(text); }

}  // namespace plat
