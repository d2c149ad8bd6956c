// The engine of a run: everything that lets the run's one-thread walk hand
// work to workers and still print, decide and change the disk as one thread
// would. Made once in TwinfoldMain, after the command line, and ended there.
//
// Parts (each a class of its own layer, its state its members):
// - the touch clock (DirTouches, lists/dir_touches.h): what the run changed
//   where, so that a list read ahead stands only if nothing touched it;
// - the comparisons made ahead (ComparisonsAhead, lists/compare_ahead.h).
//
// The many callers below the engine reach a part through its free calls
// (NoteTouched, StartComparesAhead, ...), doors to the part installed here
// (base/installed_part.h); the engine installs each before the workers
// start and clears it after they ended.
//
// Threads: the engine is made, used and ended on the run's own thread.
#pragma once
#include "twinfold/base/installed_part.h"
#include "twinfold/lists/compare_ahead.h"
#include "twinfold/lists/dir_touches.h"

class RunEngine {
public:
    // compares: the pairs of entries the run's markers compare byte by byte.
    explicit RunEngine(PairCompared compares);
    ~RunEngine();
    RunEngine(const RunEngine&) = delete;
    RunEngine& operator=(const RunEngine&) = delete;

private:
    DirTouches touches_;
    Installed<DirTouches> touchesDoor_{touches_};
    ComparisonsAhead comparisons_;
    Installed<ComparisonsAhead> comparisonsDoor_{comparisons_};
};
