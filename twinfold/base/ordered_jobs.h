// Work whose outcome the run takes in, on its own thread, in the order the
// work was handed out, so that output and decisions stay those of a run on
// one thread.
//
// Contract:
// - HandOut(work, effects, key): work runs on a worker (at once on this
//   thread when the run has no workers) once no earlier work that conflicts
//   with its effects is unfinished (see work_pool.h), and answers a closure,
//   the retirement, that runs on the run's own thread after the retirements
//   of all work handed out before. Work never prints and never halts; its
//   retirement prints its lines and may halt.
// - Inside work, WorkFailed(MayEndRun::Yes or No) says that the work did not
//   do what it was for: its retirement may act again, so what it declared
//   stays taken until then; with Yes (a failure that can end the run) every
//   piece of work handed out after it, not yet started, is done in its
//   retirement instead, in the order of a run on one thread.
// - HandOutSmall(work, effects, weight, most): the same for a small piece
//   (weight: about the bytes it reads); consecutive small pieces, at most
//   most of them, go to one worker together, in their order (with the key
//   of the first). After a piece whose failure may end the run, the rest of
//   its batch is done in their retirements.
// - DoHere(work, effects): the same, but work runs now on this thread, once
//   the work it conflicts with has ended.
// - WaitForEffects(effects): for the run thread's own actions on the disk:
//   returns once no work handed out conflicts with them (inside a retirement
//   at once: the work before it has ended). Under "/t" an action that removes
//   something (Removes::Yes: a delete, a move, a directory removed) retires
//   all work first: any of it may end the run before. A copy, like the
//   copies handed out, does not wait for that.
// - Retirements run when the waiting work reaches the bound (the oldest is
//   waited for), in SettleJobs, and in their turn; output of the run's
//   thread goes through PrintInOrder (messages.h), which keeps its place
//   among the retirements.
// - PrepareHalt, called by RunAbort before it prints: when the halt comes
//   from a retirement, the work not yet retired is dropped (each piece of work
//   in flight ends first, its outcome unused); otherwise all work is retired
//   first, in order, as a run on one thread would have done it before the
//   halt. Then the workers are stopped. It holds no lock while it waits.
//   After an interrupt (platform/interrupt.h) nothing more starts instead:
//   the work in flight ends, the work that ended is retired with its lines,
//   in order (a failure is said, not tried again), and the rest is dropped.
// - HaltIfInterrupted: on the run's thread, outside a retirement, halts
//   with "Interrupted." once an interrupt came. Called at every step of the
//   run (a file acted on, a pair, work handed out, a wait for work).
// - OrderedRetirements is the engine's part that holds the work waiting for
//   its retirement; the free calls below are doors to the one installed
//   (installed_part.h). Without one, work is done at once on this thread,
//   its retirement right after it.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "twinfold/base/work_pool.h"

using Retirement = std::function<void()>;
enum class Removes { No, Yes };

class OrderedRetirements {
public:
    void HandOut(std::function<Retirement()> work, Effects effects, std::size_t key);
    void HandOutSmall(std::function<Retirement()> work, const Effects& effects, std::size_t weight, std::size_t most,
                      std::size_t key);
    void DoHere(const std::function<Retirement()>& work, const Effects& effects);
    void WaitForEffects(const Effects& effects, Removes removes);
    void Settle();
    bool Pending() const { return !waiting_.empty() || !open_.works.empty(); }
    bool Retiring() const { return retiring_; }
    void PrepareHalt();
    void HaltIfInterrupted();

private:
    struct Slot {
        bool done = false;
        Retirement retire;
        std::uint64_t kept = 0;  // the task whose effects stay taken until retired
        std::size_t pieces = 1;
    };
    struct Batch {
        std::vector<std::function<Retirement()>> works;
        Effects effects;
        std::size_t weight = 0;
        std::size_t key = 0;
    };
    void Complete(Slot& slot, Retirement r, std::uint64_t kept);
    bool IsDone(const Slot& slot);
    void RetireOldest();
    void RunWork(WorkPool& pool, Slot& slot, const std::function<Retirement()>& work);
    void Post(WorkPool& pool, std::function<Retirement()> work, Effects effects, std::size_t key,
              std::size_t pieces = 1);
    void HandOutBatch();
    void PrepareInterruptedHalt();

    std::mutex doneMutex_;
    std::condition_variable doneSignal_;
    std::deque<std::shared_ptr<Slot>> waiting_;
    std::size_t waitingPieces_ = 0;
    bool retiring_ = false;
    bool haltStarted_ = false;
    Batch open_;
};

// key: as WorkPool::Post takes it (the target directory of a copy, say).
void HandOut(std::function<Retirement()> work, Effects effects = {}, std::size_t key = 0);
void HandOutSmall(std::function<Retirement()> work, const Effects& effects, std::size_t weight, std::size_t most,
                  std::size_t key = 0);
void DoHere(const std::function<Retirement()>& work, const Effects& effects = {});
enum class MayEndRun { No, Yes };
void WorkFailed(MayEndRun ends);
void WaitForEffects(const Effects& effects, Removes removes = Removes::No);
void SettleJobs();
// True while some work waits for its retirement.
bool JobsPending();
// True while a retirement runs.
bool Retiring();
void PrepareHalt();
void HaltIfInterrupted();
