#include "tests/support/unusual_trees.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace ts {

void SetUnreadable(const std::string& dir, bool unreadable) {
    fs::permissions(dir, unreadable ? fs::perms::none : fs::perms::owner_all);
}

}  // namespace ts
