#include "twinfold/base/ordered_jobs.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "twinfold/base/work_pool.h"

namespace {

// Enough to keep every worker busy across a directory's small files, few
// enough that the captured outcomes stay small.
constexpr std::size_t MaxWaiting = 4096;

struct Slot {
    bool done = false;
    Retirement retire;
};

std::mutex doneMutex;
std::condition_variable doneSignal;
std::deque<std::shared_ptr<Slot>> waiting;
bool retiring = false;

void Finish(Slot& slot, Retirement r) {
    {
        const std::lock_guard<std::mutex> lock(doneMutex);
        slot.retire = std::move(r);
        slot.done = true;
    }
    doneSignal.notify_all();
}

bool IsDone(const Slot& slot) {
    const std::lock_guard<std::mutex> lock(doneMutex);
    return slot.done;
}

// The run's thread does work of its own while it waits.
void RetireOldest() {
    const std::shared_ptr<Slot> slot = waiting.front();
    WorkPool* pool = Workers();
    while (pool && !IsDone(*slot) && pool->RunOne()) {
    }
    {
        std::unique_lock<std::mutex> lock(doneMutex);
        doneSignal.wait(lock, [&] { return slot->done; });
    }
    waiting.pop_front();
    retiring = true;
    if (slot->retire) slot->retire();
    retiring = false;
}

// Small pieces of work handed out one after another go to a worker together:
// each costs less than handing it over would.
constexpr std::size_t BatchWeight = 1 << 20;
constexpr std::size_t BatchCount = 32;
struct Batch {
    std::vector<std::function<Retirement()>> works;
    std::size_t weight = 0;
};
Batch open;

void Post(WorkPool& pool, std::function<Retirement()> work, std::size_t key) {
    if (waiting.size() >= MaxWaiting) RetireOldest();
    auto slot = std::make_shared<Slot>();
    waiting.push_back(slot);
    pool.Post([slot, work = std::move(work)] { Finish(*slot, work()); }, key);
}

// The small pieces gathered so far, as one piece of work, before any other
// work or retirement.
void HandOutBatch() {
    if (open.works.empty()) return;
    auto works = std::move(open.works);
    open = Batch{};
    Post(*Workers(), [works = std::move(works)] {
        std::vector<Retirement> retirements;
        retirements.reserve(works.size());
        for (const auto& w : works) retirements.push_back(w());
        return Retirement([retirements = std::move(retirements)] {
            for (const Retirement& r : retirements)
                if (r) r();
        });
    }, 0);
}

}  // namespace

void HandOut(std::function<Retirement()> work, std::size_t key) {
    WorkPool* pool = Workers();
    if (!pool) {
        DoHere(work);
        return;
    }
    HandOutBatch();
    Post(*pool, std::move(work), key);
}

void HandOutSmall(std::function<Retirement()> work, std::size_t weight, std::size_t most) {
    if (!Workers()) {
        DoHere(work);
        return;
    }
    open.works.push_back(std::move(work));
    open.weight += weight;
    if (open.weight >= BatchWeight || open.works.size() >= std::min(most, BatchCount)) HandOutBatch();
}

void DoHere(const std::function<Retirement()>& work) {
    if (Workers()) HandOutBatch();
    if (waiting.empty() && !retiring) {
        const Retirement r = work();
        if (r) r();
        return;
    }
    auto slot = std::make_shared<Slot>();
    Finish(*slot, work());
    waiting.push_back(slot);
}

void SettleJobs() {
    if (retiring) return;
    if (Workers()) HandOutBatch();
    while (!waiting.empty()) RetireOldest();
}

bool JobsPending() { return !waiting.empty() || !open.works.empty(); }

void PrepareHalt() {
    if (!retiring) SettleJobs();
    StopWorkers();
    waiting.clear();
    open = Batch{};
}
