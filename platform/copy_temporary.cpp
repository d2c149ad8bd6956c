// The temporary names of copies, the same on every system.
#include "platform/dir_search.h"

#include <cstdio>

namespace plat {

bool IsCopyTemporaryName(std::string_view name) {
    if (name.size() != 8 || name.substr(0, 4) != ".~tf") return false;
    for (const char c : name.substr(4))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string CopyTemporaryName(unsigned number) {
    char name[16];
    std::snprintf(name, sizeof name, ".~tf%04x", number & 0xFFFFu);
    return name;
}

}  // namespace plat
