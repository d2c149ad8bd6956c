#include "twinfold/base/ordered_jobs.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/interrupt.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/run_thread.h"
#include "twinfold/base/work_pool.h"

namespace {

// Enough to keep every worker busy across a directory's small files, few
// enough that the captured outcomes stay small: pieces of work, a batch
// counting for each of its pieces.
constexpr std::size_t MaxWaiting = 2048;

struct Slot {
    bool done = false;
    Retirement retire;
    std::uint64_t kept = 0;  // the task whose effects stay taken until retired
    std::size_t pieces = 1;
};

std::mutex doneMutex;
std::condition_variable doneSignal;
std::deque<std::shared_ptr<Slot>> waiting;
std::size_t waitingPieces = 0;
bool retiring = false;

void Complete(Slot& slot, Retirement r, std::uint64_t kept) {
    {
        const std::lock_guard<std::mutex> lock(doneMutex);
        slot.retire = std::move(r);
        slot.kept = kept;
        slot.done = true;
    }
    doneSignal.notify_all();
}

bool IsDone(const Slot& slot) {
    const std::lock_guard<std::mutex> lock(doneMutex);
    return slot.done;
}

bool haltStarted = false;

// The run's thread does work of its own while it waits, and notices an
// interrupt meanwhile.
void RetireOldest() {
    const std::shared_ptr<Slot> slot = waiting.front();
    WorkPool* pool = Workers();
    while (pool && !IsDone(*slot) && !plat::Interrupted() && pool->RunOne()) {
    }
    {
        std::unique_lock<std::mutex> lock(doneMutex);
        while (!slot->done) {
            lock.unlock();
            HaltIfInterrupted();
            lock.lock();
            doneSignal.wait_for(lock, std::chrono::milliseconds(50), [&] { return slot->done; });
        }
    }
    waiting.pop_front();
    waitingPieces -= slot->pieces;
    retiring = true;
    if (slot->retire) slot->retire();
    retiring = false;
    if (slot->kept && Workers()) Workers()->Finish(slot->kept);
}

// Small pieces of work handed out one after another go to a worker together:
// each costs less than handing it over would.
constexpr std::size_t BatchWeight = 1 << 20;
constexpr std::size_t BatchCount = 32;
struct Batch {
    std::vector<std::function<Retirement()>> works;
    Effects effects;
    std::size_t weight = 0;
    std::size_t key = 0;
};
Batch open;

thread_local bool workFailed = false;
thread_local bool failureMayEnd = false;

// Work left for its retirement is not done after an interrupt.
Retirement DoneLater(std::function<Retirement()> work) {
    return [work = std::move(work)] {
        if (plat::Interrupted()) return;
        FlushHeldLines();
        if (const Retirement r = work()) r();
    };
}

// On a worker. After a failure that may end the run the work waits for its
// turn: one thread would not have done it before the failure was taken in.
void RunWork(WorkPool& pool, Slot& slot, const std::function<Retirement()>& work) {
    if (pool.AfterFailure()) {
        WorkPool::KeepEffects();
        Complete(slot, DoneLater(work), WorkPool::CurrentTask());
        return;
    }
    workFailed = false;
    failureMayEnd = false;
    Retirement r = work();
    const bool failed = workFailed;
    workFailed = false;
    failureMayEnd = false;
    Complete(slot, std::move(r), failed ? WorkPool::CurrentTask() : 0);
}

void Post(WorkPool& pool, std::function<Retirement()> work, Effects effects, std::size_t key, std::size_t pieces = 1) {
    while (!waiting.empty() && waitingPieces + pieces > MaxWaiting) RetireOldest();
    auto slot = std::make_shared<Slot>();
    slot->pieces = pieces;
    waiting.push_back(slot);
    waitingPieces += pieces;
    pool.Post([slot, work = std::move(work), &pool] { RunWork(pool, *slot, work); }, key, std::move(effects));
}

// The pieces of a batch, in order. After a failure that may end the run
// (of a piece before, or of earlier work) the rest are done in their
// retirements, as the work after a failure is; what the batch declared stays
// taken until then.
Retirement RunBatch(WorkPool& pool, const std::vector<std::function<Retirement()>>& works) {
    std::vector<Retirement> retirements;
    retirements.reserve(works.size());
    bool later = false;
    for (const auto& w : works) {
        later = later || failureMayEnd || pool.AfterFailure();
        retirements.push_back(later ? DoneLater(w) : w());
    }
    if (later) {
        workFailed = true;
        WorkPool::KeepEffects();
    }
    return [retirements = std::move(retirements)] {
        const HeldLines together;
        for (const Retirement& r : retirements)
            if (r) r();
    };
}

// The small pieces gathered so far, as one piece of work, before any other
// work or retirement.
void HandOutBatch() {
    if (open.works.empty()) return;
    auto works = std::move(open.works);
    Effects effects = std::move(open.effects);
    const std::size_t key = open.key;
    open = Batch{};
    WorkPool& pool = *Workers();
    const std::size_t pieces = works.size();
    Post(pool, [works = std::move(works), &pool] { return RunBatch(pool, works); }, std::move(effects), key, pieces);
}

}  // namespace

void HandOut(std::function<Retirement()> work, Effects effects, std::size_t key) {
    RunThreadOnly("HandOut");
    HaltIfInterrupted();
    WorkPool* pool = Workers();
    if (!pool) {
        DoHere(work);
        return;
    }
    HandOutBatch();
    Post(*pool, std::move(work), std::move(effects), key);
}

void HandOutSmall(std::function<Retirement()> work, const Effects& effects, std::size_t weight, std::size_t most,
                  std::size_t key) {
    RunThreadOnly("HandOutSmall");
    HaltIfInterrupted();
    if (!Workers()) {
        DoHere(work);
        return;
    }
    if (open.works.empty()) open.key = key;
    open.works.push_back(std::move(work));
    open.effects.Add(effects);
    open.weight += weight;
    if (open.weight >= BatchWeight || open.works.size() >= std::min(most, BatchCount)) HandOutBatch();
}

void WorkFailed(MayEndRun ends) {
    if (WorkPool::CurrentTask() == 0) return;
    workFailed = true;
    WorkPool::KeepEffects();
    if (ends == MayEndRun::No) return;
    failureMayEnd = true;
    if (Workers()) Workers()->NoteFailure();
}

void WaitForEffects(const Effects& effects, Removes removes) {
    RunThreadOnly("WaitForEffects");
    WorkPool* pool = Workers();
    if (retiring || !pool) return;
    // Under "/t" any work before may end the run before this action takes
    // something away.
    if (Options().Terminate && removes == Removes::Yes) {
        SettleJobs();
        return;
    }
    HandOutBatch();
    // Work that keeps its effects ends only in its retirement.
    while (!pool->WaitFor(effects) && !waiting.empty()) RetireOldest();
    HaltIfInterrupted();
}

void DoHere(const std::function<Retirement()>& work, const Effects& effects) {
    RunThreadOnly("DoHere");
    HaltIfInterrupted();
    if (Workers()) {
        HandOutBatch();
        if (!effects.Empty()) WaitForEffects(effects);
    }
    if (waiting.empty() && !retiring) {
        const Retirement r = work();
        if (r) r();
        return;
    }
    auto slot = std::make_shared<Slot>();
    Complete(*slot, work(), 0);
    waiting.push_back(slot);
    ++waitingPieces;
}

void SettleJobs() {
    RunThreadOnly("SettleJobs");
    if (retiring) return;
    if (Workers()) HandOutBatch();
    while (!waiting.empty()) RetireOldest();
}

bool JobsPending() { return !waiting.empty() || !open.works.empty(); }

bool Retiring() { return retiring; }

namespace {

// After an interrupt nothing new starts: the work in flight ends, and what
// ended is retired with its lines; the rest is dropped.
void PrepareInterruptedHalt() {
    open = Batch{};
    StopWorkers();
    std::deque<std::shared_ptr<Slot>> ended;
    ended.swap(waiting);
    waitingPieces = 0;
    const bool wasRetiring = retiring;
    retiring = true;
    for (const auto& slot : ended)
        if (slot->done && slot->retire) slot->retire();
    retiring = wasRetiring;
}

}  // namespace

void HaltIfInterrupted() {
    // Never inside work, which the run's thread also does while it waits.
    if (!plat::Interrupted() || haltStarted || retiring) return;
    if (OnWorkerThread() || WorkPool::CurrentTask() != 0) return;
    RunAbort("Interrupted.");
}

void PrepareHalt() {
    haltStarted = true;
    if (plat::Interrupted()) return PrepareInterruptedHalt();
    if (!retiring) SettleJobs();
    StopWorkers();
    waiting.clear();
    waitingPieces = 0;
    open = Batch{};
}
