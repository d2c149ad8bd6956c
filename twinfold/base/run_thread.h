// Calls that only the run's own thread may make: it walks, prints, hands out
// work and keeps the touch clock, so that the output and the disk follow the
// order of a run on one thread. Each such call begins with RunThreadOnly and
// its name. In builds with TWINFOLD_THREAD_CHECKS (debug and test builds) a
// call made on a worker ends the program at once, with "<name> called on a
// worker thread." on standard error; elsewhere the check costs nothing.
#pragma once
#include "twinfold/base/work_pool.h"

#ifdef TWINFOLD_THREAD_CHECKS
#include <cstdio>
#include <cstdlib>
#endif

inline void RunThreadOnly([[maybe_unused]] const char* call) {
#ifdef TWINFOLD_THREAD_CHECKS
    if (!OnWorkerThread()) return;
    std::fprintf(stderr, "%s called on a worker thread.\n", call);
    std::fflush(stderr);
    std::abort();
#endif
}
