// The engine of a run: everything that lets the run's one-thread walk hand
// work to workers and still print, decide and change the disk as one thread
// would. Made once in TwinfoldMain before the command line is read, started
// once it is, and ended there.
//
// Parts (each a class of its own layer, its state its members):
// - the workers (RunWorkers, base/work_pool.h), whose pool keeps the effects
//   index (base/effect_index.h) of the work it was given;
// - the ordered retirements (OrderedRetirements, base/ordered_jobs.h): work
//   handed out, its outcomes taken in on the run's thread in order;
// - the touch clock (DirTouches, lists/dir_touches.h): what the run changed
//   where, so that a list read ahead stands only if nothing touched it;
// - the comparisons made ahead (ComparisonsAhead, lists/compare_ahead.h);
// - the read-ahead (ReadAhead, command/read_ahead.h): lists of the pairs the
//   walk takes next, read by the workers; the walk's one seam to it is
//   TakePairLists, AskFirstChildren and ChildWalk.
//
// The many callers below the engine reach a part through its free calls
// (HandOut, PrintInOrder, NoteTouched, Workers, ...): doors to the part
// installed here (base/installed_part.h). The engine installs every part
// when it is made, before any worker starts, and clears them when it ends,
// after the workers have stopped.
//
// Threads: the engine is made, started, used and ended on the run's own
// thread; so are the calls marked RunThreadOnly (base/run_thread.h). Workers
// only run the tasks the parts give them.
#pragma once
#include "twinfold/base/installed_part.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/work_pool.h"
#include "twinfold/command/read_ahead.h"
#include "twinfold/lists/compare_ahead.h"
#include "twinfold/lists/dir_touches.h"

class RunEngine {
public:
    RunEngine() = default;
    // Starts the workers. compares: the pairs of entries the run's markers
    // compare byte by byte.
    void Start(unsigned workers, PairCompared compares);
    // Retires all work and forgets what was read ahead (the next top-level
    // pair may write where this one read).
    void EndPair();
    // Retires all work, halts after an interrupt, and stops the workers.
    void End();
    ~RunEngine();
    RunEngine(const RunEngine&) = delete;
    RunEngine& operator=(const RunEngine&) = delete;

private:
    DirTouches touches_;
    Installed<DirTouches> touchesDoor_{touches_};
    ComparisonsAhead comparisons_;
    Installed<ComparisonsAhead> comparisonsDoor_{comparisons_};
    ReadAhead readAhead_;
    Installed<ReadAhead> readAheadDoor_{readAhead_};
    OrderedRetirements retirements_;
    Installed<OrderedRetirements> retirementsDoor_{retirements_};
    // Last: the workers end first, while the parts their tasks use stand.
    RunWorkers workers_;
    Installed<RunWorkers> workersDoor_{workers_};
};
