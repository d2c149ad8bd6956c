// POSIX answers to the named conditions of conditions.h.
#include "tests/support/conditions.h"

#include <unistd.h>

namespace ts {

bool IsWindowsBuild() { return false; }

bool IgnoresPermissions() { return geteuid() == 0; }

}  // namespace ts
