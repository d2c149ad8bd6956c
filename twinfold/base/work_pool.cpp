#include "twinfold/base/work_pool.h"

#include <memory>

WorkPool::WorkPool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkPool::~WorkPool() { Stop(); }

void WorkPool::Post(std::function<void()> task) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || threads_.empty()) return;
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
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

void WorkPool::Stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

void WorkPool::Work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || (holds_ == 0 && !tasks_.empty()); });
            if (stopping_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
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
