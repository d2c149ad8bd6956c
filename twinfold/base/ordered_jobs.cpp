#include "twinfold/base/ordered_jobs.h"

#include <algorithm>
#include <chrono>

#include "platform/interrupt.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/installed_part.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/run_thread.h"

namespace {

// Enough to keep every worker busy across a directory's small files, few
// enough that the captured outcomes stay small: pieces of work, a batch
// counting for each of its pieces.
constexpr std::size_t MaxWaiting = 2048;

// Small pieces of work handed out one after another go to a worker together:
// each costs less than handing it over would.
constexpr std::size_t BatchWeight = 1 << 20;
constexpr std::size_t BatchCount = 32;

// Of the task the calling thread runs.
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

}  // namespace

void OrderedRetirements::Complete(Slot& slot, Retirement r, std::uint64_t kept) {
    {
        const std::lock_guard<std::mutex> lock(doneMutex_);
        slot.retire = std::move(r);
        slot.kept = kept;
        slot.done = true;
    }
    doneSignal_.notify_all();
}

bool OrderedRetirements::IsDone(const Slot& slot) {
    const std::lock_guard<std::mutex> lock(doneMutex_);
    return slot.done;
}

// The run's thread does work of its own while it waits, and notices an
// interrupt meanwhile.
void OrderedRetirements::RetireOldest() {
    const std::shared_ptr<Slot> slot = waiting_.front();
    WorkPool* pool = Workers();
    while (pool && !IsDone(*slot) && !plat::Interrupted() && pool->RunOne()) {
    }
    {
        std::unique_lock<std::mutex> lock(doneMutex_);
        while (!slot->done) {
            lock.unlock();
            HaltIfInterrupted();
            lock.lock();
            doneSignal_.wait_for(lock, std::chrono::milliseconds(50), [&] { return slot->done; });
        }
    }
    waiting_.pop_front();
    waitingPieces_ -= slot->pieces;
    retiring_ = true;
    if (slot->retire) slot->retire();
    retiring_ = false;
    if (slot->kept && Workers()) Workers()->Finish(slot->kept);
}

// On a worker. After a failure that may end the run the work waits for its
// turn: one thread would not have done it before the failure was taken in.
void OrderedRetirements::RunWork(WorkPool& pool, Slot& slot, const std::function<Retirement()>& work) {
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

void OrderedRetirements::Post(WorkPool& pool, std::function<Retirement()> work, Effects effects, std::size_t key,
                              std::size_t pieces) {
    while (!waiting_.empty() && waitingPieces_ + pieces > MaxWaiting) RetireOldest();
    auto slot = std::make_shared<Slot>();
    slot->pieces = pieces;
    waiting_.push_back(slot);
    waitingPieces_ += pieces;
    pool.Post([this, slot, work = std::move(work), &pool] { RunWork(pool, *slot, work); }, key,
              std::move(effects));
}

// The small pieces gathered so far, as one piece of work, before any other
// work or retirement.
void OrderedRetirements::HandOutBatch() {
    if (open_.works.empty()) return;
    auto works = std::move(open_.works);
    Effects effects = std::move(open_.effects);
    const std::size_t key = open_.key;
    open_ = Batch{};
    WorkPool& pool = *Workers();
    const std::size_t pieces = works.size();
    Post(pool, [works = std::move(works), &pool] { return RunBatch(pool, works); }, std::move(effects), key, pieces);
}

void OrderedRetirements::HandOut(std::function<Retirement()> work, Effects effects, std::size_t key) {
    HaltIfInterrupted();
    WorkPool* pool = Workers();
    if (!pool) {
        DoHere(work, {});
        return;
    }
    HandOutBatch();
    Post(*pool, std::move(work), std::move(effects), key);
}

void OrderedRetirements::HandOutSmall(std::function<Retirement()> work, const Effects& effects, std::size_t weight,
                                      std::size_t most, std::size_t key) {
    HaltIfInterrupted();
    if (!Workers()) {
        DoHere(work, {});
        return;
    }
    if (open_.works.empty()) open_.key = key;
    open_.works.push_back(std::move(work));
    open_.effects.Add(effects);
    open_.weight += weight;
    if (open_.weight >= BatchWeight || open_.works.size() >= std::min(most, BatchCount)) HandOutBatch();
}

void OrderedRetirements::WaitForEffects(const Effects& effects, Removes removes) {
    WorkPool* pool = Workers();
    if (retiring_ || !pool) return;
    // Under "/t" any work before may end the run before this action takes
    // something away.
    if (Options().Terminate && removes == Removes::Yes) {
        Settle();
        return;
    }
    HandOutBatch();
    // Work that keeps its effects ends only in its retirement.
    while (!pool->WaitFor(effects) && !waiting_.empty()) RetireOldest();
    HaltIfInterrupted();
}

void OrderedRetirements::DoHere(const std::function<Retirement()>& work, const Effects& effects) {
    HaltIfInterrupted();
    if (Workers()) {
        HandOutBatch();
        if (!effects.Empty()) WaitForEffects(effects, Removes::No);
    }
    if (waiting_.empty() && !retiring_) {
        const Retirement r = work();
        if (r) r();
        return;
    }
    auto slot = std::make_shared<Slot>();
    Complete(*slot, work(), 0);
    waiting_.push_back(slot);
    ++waitingPieces_;
}

void OrderedRetirements::Settle() {
    if (retiring_) return;
    if (Workers()) HandOutBatch();
    while (!waiting_.empty()) RetireOldest();
}

// After an interrupt nothing new starts: the work in flight ends, and what
// ended is retired with its lines; the rest is dropped.
void OrderedRetirements::PrepareInterruptedHalt() {
    open_ = Batch{};
    StopWorkers();
    std::deque<std::shared_ptr<Slot>> ended;
    ended.swap(waiting_);
    waitingPieces_ = 0;
    const bool wasRetiring = retiring_;
    retiring_ = true;
    for (const auto& slot : ended)
        if (slot->done && slot->retire) slot->retire();
    retiring_ = wasRetiring;
}

void OrderedRetirements::HaltIfInterrupted() {
    // Never inside work, which the run's thread also does while it waits.
    if (!plat::Interrupted() || haltStarted_ || retiring_) return;
    if (OnWorkerThread() || WorkPool::CurrentTask() != 0) return;
    RunAbort("Interrupted.");
}

void OrderedRetirements::PrepareHalt() {
    haltStarted_ = true;
    if (plat::Interrupted()) return PrepareInterruptedHalt();
    if (!retiring_) Settle();
    StopWorkers();
    waiting_.clear();
    waitingPieces_ = 0;
    open_ = Batch{};
}

namespace {

OrderedRetirements* Running() { return Installed<OrderedRetirements>::Get(); }

// Without the part, as a run without workers: at once, here.
void RunHere(const std::function<Retirement()>& work) {
    if (const Retirement r = work()) r();
}

}  // namespace

void HandOut(std::function<Retirement()> work, Effects effects, std::size_t key) {
    RunThreadOnly("HandOut");
    if (!Running()) return RunHere(work);
    Running()->HandOut(std::move(work), std::move(effects), key);
}

void HandOutSmall(std::function<Retirement()> work, const Effects& effects, std::size_t weight, std::size_t most,
                  std::size_t key) {
    RunThreadOnly("HandOutSmall");
    if (!Running()) return RunHere(work);
    Running()->HandOutSmall(std::move(work), effects, weight, most, key);
}

void DoHere(const std::function<Retirement()>& work, const Effects& effects) {
    RunThreadOnly("DoHere");
    if (!Running()) return RunHere(work);
    Running()->DoHere(work, effects);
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
    if (Running()) Running()->WaitForEffects(effects, removes);
}

void SettleJobs() {
    RunThreadOnly("SettleJobs");
    if (Running()) Running()->Settle();
}

bool JobsPending() { return Running() && Running()->Pending(); }

bool Retiring() { return Running() && Running()->Retiring(); }

void HaltIfInterrupted() {
    if (Running()) return Running()->HaltIfInterrupted();
    if (plat::Interrupted() && !OnWorkerThread() && WorkPool::CurrentTask() == 0) RunAbort("Interrupted.");
}

void PrepareHalt() {
    if (Running()) return Running()->PrepareHalt();
    StopWorkers();
}
