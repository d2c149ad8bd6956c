// The main of every test program: sets up the process as the OS side needs,
// then runs the GoogleTest cases named on the command line.
#pragma once

namespace ts {

// Windows: standard output in binary mode, so "--gtest_list_tests" gives the
// plain line ends that CTest's test discovery reads. POSIX: nothing.
void PrepareTestProcess();

}  // namespace ts
