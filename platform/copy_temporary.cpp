// The temporary names of copies, the same on every system.
#include "platform/dir_search.h"

namespace plat {

bool IsCopyTemporaryName(std::string_view name) {
    if (name.size() != 8 || name.substr(0, 4) != ".~tf") return false;
    for (const char c : name.substr(4))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace plat
