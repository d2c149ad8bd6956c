// The one place where Twinfold ends a run early. Kept apart from the message
// builders so that a build which must not end the process (fuzzing) can put
// its own in its place.
#include <cstdlib>
#include <iostream>

#include "platform/file_system.h"
#include "platform/interrupt.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/progress.h"
#include "twinfold/base/run_log.h"
#include "twinfold/base/work_pool.h"

void RunAbort(std::string_view message) {
    // Only the run's own thread halts; a worker's outcome is taken in by its
    // retirement. A halt here would wait for the worker itself.
    if (OnWorkerThread()) std::abort();
    PrepareHalt();
    // Where the share answers again by now, no temporary of a failed copy stays.
    plat::RemoveTemporariesOfFailedCopies();
    EndProgress();
    std::cout << "Program halted by RunAbort, with following error message:" << EndLine;
    std::cout << "  " << message << EndLine;
    TellReason(HaltReason());
    EndOfRun();
    std::cout.flush();
    EndRunLog(1);
    plat::EndProcess(1);
}
