// POSIX side of the test programs' setup: nothing to do.
#include "tests/support/test_main.h"

namespace ts {

void PrepareTestProcess() {}

}  // namespace ts
