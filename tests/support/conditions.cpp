/*
 * Answers three questions about the platform, by compile-time choice and, where that is not
 * enough, by asking the running system.
 */
#include "tests/support/conditions.h"

#ifdef _WIN32
#include <windows.h>
#else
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

bool AnsiCodePageIs1252() {
#ifdef _WIN32
    return GetACP() == 1252;
#else
    return false;
#endif
}

}  // namespace ts
