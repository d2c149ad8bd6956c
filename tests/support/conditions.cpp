#include "tests/support/conditions.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace ts {

bool IsWindowsBuild() {
#ifdef _WIN32
    return true;
#else
    return false;
#endif
}

bool IgnoresPermissions() {
#ifdef _WIN32
    return false;
#else
    return geteuid() == 0;
#endif
}

}  // namespace ts
