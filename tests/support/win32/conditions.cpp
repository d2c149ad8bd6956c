// Win32 answers to the named conditions of conditions.h.
#include "tests/support/conditions.h"

#include <windows.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "tests/support/fixture.h"
#include "tests/support/unusual_trees.h"

namespace ts {

bool IsWindowsBuild() { return true; }

bool IgnoresPermissions() { return false; }

bool AnsiCodePageIs1252() { return GetACP() == 1252; }

std::string OtherFileSystemThan(const std::string&) { return {}; }

// Wine runs as its host's user, and nothing here takes read access away.
bool CanMakeUnreadableDirectories() { return false; }

bool CanBindMount() { return false; }

bool CanLimitDescriptors() { return false; }

bool CanMountSmallFileSystem() { return false; }

// Wine cannot make directory links itself; the host's "ln", started from a
// Windows test program, made them only now and then while other test programs
// ran, and a case once hung past its time-out. The Windows build's handling of
// reparse points is left to the POSIX link cases and the attribute tests.
bool HasDirectoryLinks() { return false; }

// Wine shows a host link to a file as the file itself, with no reparse point.
bool HasFileLinks() { return false; }

// The long form ("\\?\") past the short limit.
bool ReachesPathsOfAnyLength() { return true; }

std::size_t HostPathLimit() { return 4096; }

std::string ProcessorLimiter() { return {}; }

bool CanServeAShare() { return false; }

}  // namespace ts
