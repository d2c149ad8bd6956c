#include "twinfold/base/work_pool.h"

#include <chrono>
#include <memory>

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
        groups_.back().tasks.push_back(std::move(task));
        ++queued_;
    }
    // A lingering worker takes the task without being woken.
    if (queued_.load() > lingering_.load()) wake_.notify_one();
}

void WorkPool::Hold() {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++holds_;
}

void WorkPool::Release() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (holds_ > 0) --holds_;
    }
    wake_.notify_all();
}

bool WorkPool::RunOne() {
    std::function<void()> task;
    const std::size_t helper = running_.size() - 1;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || holds_ > 0 || groups_.empty()) return false;
        task = Take(helper);
    }
    task();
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

// Under the lock, with a task waiting.
std::function<void()> WorkPool::Take(std::size_t worker) {
    auto group = groups_.begin();
    for (auto g = groups_.begin(); g != groups_.end(); ++g) {
        if (g->key == 0 || !Running(g->key)) {
            group = g;
            break;
        }
    }
    std::function<void()> task = std::move(group->tasks.front());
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
    while (queued_.load(std::memory_order_relaxed) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    --lingering_;
}

void WorkPool::Work(std::size_t worker) {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            running_[worker] = 0;
            if (groups_.empty() && !stopping_) {
                lock.unlock();
                Linger();
                lock.lock();
            }
            wake_.wait(lock, [this] { return stopping_ || (holds_ == 0 && !groups_.empty()); });
            if (stopping_) return;
            task = Take(worker);
        }
        task();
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

void StopWorkers() { pool.reset(); }

unsigned DefaultWorkerCount() {
    const unsigned n = std::thread::hardware_concurrency();
    if (n == 0) return 1;
    return n < 8 ? n : 8;
}
