// The halting routine of the fuzzing build: a halt prints nothing and throws
// fuzz::Halted, which the fuzz target catches, so one input that halts does
// not end the fuzzing run. As in the program, only the run's own thread
// halts, and the work handed out is settled first. Everything else is the
// program's own.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/work_pool.h"

void RunAbort(std::string_view message) {
    if (OnWorkerThread()) std::abort();
    PrepareHalt();
    throw fuzz::Halted{std::string(message)};
}
