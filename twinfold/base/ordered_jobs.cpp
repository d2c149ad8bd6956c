#include "twinfold/base/ordered_jobs.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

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

void RetireOldest() {
    const std::shared_ptr<Slot> slot = waiting.front();
    {
        std::unique_lock<std::mutex> lock(doneMutex);
        doneSignal.wait(lock, [&] { return slot->done; });
    }
    waiting.pop_front();
    retiring = true;
    if (slot->retire) slot->retire();
    retiring = false;
}

}  // namespace

void HandOut(std::function<Retirement()> work, std::size_t key) {
    WorkPool* pool = Workers();
    if (!pool) {
        DoHere(work);
        return;
    }
    if (waiting.size() >= MaxWaiting) RetireOldest();
    auto slot = std::make_shared<Slot>();
    waiting.push_back(slot);
    pool->Post([slot, work = std::move(work)] { Finish(*slot, work()); }, key);
}

void DoHere(const std::function<Retirement()>& work) {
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
    while (!waiting.empty()) RetireOldest();
}

bool JobsPending() { return !waiting.empty(); }

void PrepareHalt() {
    if (!retiring) SettleJobs();
    StopWorkers();
    waiting.clear();
}
