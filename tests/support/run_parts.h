// The engine's parts from the base layer, made and installed for one test,
// as the engine makes them for a run: the ordered retirements and the
// workers (none until StartWorkers).
#pragma once
#include "twinfold/base/installed_part.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/work_pool.h"

namespace ts {

struct RunParts {
    OrderedRetirements retirements;
    Installed<OrderedRetirements> retirementsDoor{retirements};
    RunWorkers workers;
    Installed<RunWorkers> workersDoor{workers};
    ~RunParts() { workers.Stop(); }
};

}  // namespace ts
