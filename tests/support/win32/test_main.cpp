// Win32 side of the test programs' setup: binary standard output.
#include "tests/support/test_main.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace ts {

void PrepareTestProcess() { _setmode(_fileno(stdout), _O_BINARY); }

}  // namespace ts
