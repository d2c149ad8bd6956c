#include "twinfold/base/work_pool.h"

#include <chrono>
#include <limits>
#include <memory>

#include "platform/processors.h"

namespace {
// The number of the task this thread runs; none outside a task.
constexpr std::uint64_t kNoTask = std::numeric_limits<std::uint64_t>::max();
thread_local std::uint64_t taskNumber = kNoTask;
}  // namespace

// The last place in running_ is for the thread that calls RunOne.
WorkPool::WorkPool(unsigned threads) : running_(threads + 1, 0) {
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Work(i); });
}

WorkPool::~WorkPool() { Stop(); }

void WorkPool::Post(std::function<void()> task, std::size_t key) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || threads_.empty()) return;
        if (groups_.empty() || groups_.back().key != key) groups_.push_back(Group{key, {}});
        groups_.back().tasks.push_back(Task{posted_++, std::move(task)});
        ++queued_;
    }
    // A lingering worker takes the task without being woken.
    if (queued_.load() > lingering_.load()) wake_.notify_one();
}

void WorkPool::Hold() {
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::uint64_t from = taskNumber == kNoTask ? 0 : taskNumber + 1;
    heldFrom_ = holds_ == 0 || from < heldFrom_ ? from : heldFrom_;
    ++holds_;
}

void WorkPool::Release() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (holds_ > 0) --holds_;
    }
    wake_.notify_all();
}

// Under the lock: a group's first task may start (the later ones wait for it).
bool WorkPool::MayStart(const Group& group) const {
    return holds_ == 0 || group.tasks.front().number < heldFrom_;
}

bool WorkPool::AnyMayStart() const {
    for (const Group& g : groups_)
        if (MayStart(g)) return true;
    return false;
}

void WorkPool::RunTask(Task task) {
    taskNumber = task.number;
    task.run();
    taskNumber = kNoTask;
}

bool WorkPool::RunOne() {
    Task task;
    const std::size_t helper = running_.size() - 1;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || !AnyMayStart()) return false;
        task = Take(helper);
    }
    RunTask(std::move(task));
    const std::lock_guard<std::mutex> lock(mutex_);
    running_[helper] = 0;
    return true;
}

bool WorkPool::Held() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return holds_ > 0;
}

void WorkPool::Stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        stopRequested_ = true;
        groups_.clear();
        queued_ = 0;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

bool WorkPool::Running(std::size_t key) const {
    for (const std::size_t k : running_)
        if (k == key) return true;
    return false;
}

// Under the lock, with a task that may start.
WorkPool::Task WorkPool::Take(std::size_t worker) {
    auto group = groups_.end();
    for (auto g = groups_.begin(); g != groups_.end(); ++g) {
        if (!MayStart(*g)) continue;
        if (group == groups_.end()) group = g;
        if (g->key == 0 || !Running(g->key)) {
            group = g;
            break;
        }
    }
    Task task = std::move(group->tasks.front());
    group->tasks.pop_front();
    --queued_;
    running_[worker] = group->key;
    if (group->tasks.empty()) groups_.erase(group);
    return task;
}

// A worker that runs out of tasks looks for more for a little while before it
// sleeps: the next task mostly comes within that time, and waking a sleeping
// thread takes longer than the task itself.
void WorkPool::Linger() {
    ++lingering_;
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
    while (queued_.load(std::memory_order_relaxed) == 0 && !stopRequested_.load(std::memory_order_relaxed) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    --lingering_;
}

void WorkPool::Work(std::size_t worker) {
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            running_[worker] = 0;
            if (groups_.empty() && !stopping_) {
                lock.unlock();
                Linger();
                lock.lock();
            }
            wake_.wait(lock, [this] { return stopping_ || AnyMayStart(); });
            if (stopping_) return;
            task = Take(worker);
        }
        RunTask(std::move(task));
    }
}

namespace {
std::unique_ptr<WorkPool> pool;
}  // namespace

void StartWorkers(unsigned count) {
    StopWorkers();
    if (count > 1) pool = std::make_unique<WorkPool>(count);
}

WorkPool* Workers() { return pool.get(); }

// The pool stays reachable until its running tasks have ended: a task may
// still ask for it (a failed copy under "/t" holds back what follows).
void StopWorkers() {
    if (pool) pool->Stop();
    pool.reset();
}

unsigned DefaultWorkerCount() {
    const unsigned n = plat::UsableProcessors();
    return n < 8 ? n : 8;
}
