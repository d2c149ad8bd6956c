// Win32 answers to the named conditions of conditions.h.
#include "tests/support/conditions.h"

namespace ts {

bool IsWindowsBuild() { return true; }

bool IgnoresPermissions() { return false; }

std::string OtherFileSystemThan(const std::string&) { return {}; }

}  // namespace ts
