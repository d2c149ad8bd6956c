/*
 * Runs numbered tasks on worker threads and holds back those whose declared effects conflict with
 * earlier unfinished ones. Post counts a task's blockers; at none, and once let, the task enters
 * ready_, from which a worker, or the run's thread in RunOne or WaitFor, takes it. Its end
 * releases its dependents, at once or, after KeepEffects, when Finish is called. The mutex guards
 * nodes, ready tasks and running keys, and is free while a task runs. RunWorkers owns the pool
 * that Workers returns.
 */
#include "twinfold/base/work_pool.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <limits>
#include <memory>
#include <system_error>

#include "platform/interrupt.h"
#include "twinfold/base/installed_part.h"
#include "platform/processors.h"

namespace {
constexpr std::uint64_t kNoTask = 0;
// Above every task number, so the first failure is always lower and AfterFailure is false until
// then.
constexpr std::uint64_t kNoFailure = std::numeric_limits<std::uint64_t>::max();
thread_local std::uint64_t taskNumber = kNoTask;
thread_local bool keepEffects = false;
thread_local bool onWorker = false;
thread_local bool giveWay = false;
std::atomic<unsigned> threadLimit{UINT_MAX};
}  // namespace

// The last place in running_ is for the thread that calls RunOne or WaitFor.
WorkPool::WorkPool(unsigned threads, Start start)
    : running_(threads + 1, 0), firstFailed_(kNoFailure), start_(start) {
    for (std::size_t i = 0; i < threads && i < threadLimit.load(); ++i) {
        try {
            threads_.emplace_back([this, i] { Work(i); });
        } catch (const std::exception&) {
            // The system gives no more threads: the run goes on with those it has.
            break;
        }
    }
}

WorkPool::~WorkPool() { Stop(); }

void WorkPool::MakeReady(std::uint64_t number, Node& node) {
    ready_.Add(number, node.key);
    ++queued_;
}

std::uint64_t WorkPool::Post(std::function<void()> task, std::size_t key, Effects effects) {
    std::uint64_t number = 0;
    const bool declared = !effects.Empty();
    Numbers before;
    // Asked before the task itself is added, so that it cannot conflict with itself.
    if (declared) index_.Conflicts(effects, before);
    std::uint64_t oldest = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // 0 means the task was not taken and will not run here.
        if (stopping_ || threads_.empty()) return 0;
        number = ++posted_;
        Node& node = unfinished_.Add(number);
        node.run = std::move(task);
        node.key = key;
        node.let = start_ == Start::AtOnce;
        for (const std::uint64_t b : before) {
            Node* earlier = unfinished_.Find(b);
            // It ended after the index was asked and blocks nothing now.
            if (!earlier) continue;
            earlier->dependents.push_back(number);
            ++node.blockers;
        }
        if (node.blockers == 0 && node.let) MakeReady(number, node);
        oldest = unfinished_.Oldest(posted_ + 1);
    }
    // A lingering worker takes the task without being woken.
    if (queued_.load() > lingering_.load()) wake_.notify_one();
    // The task may have ended by now; a number left in the index does no harm, since Post and
    // WaitFor drop those that Find no longer knows.
    if (declared) index_.Add(number, std::move(effects), oldest);
    return number;
}

// Under the lock.
void WorkPool::EndTask(std::uint64_t number) {
    Node* node = unfinished_.Find(number);
    if (!node) return;
    bool woke = false;
    for (const std::uint64_t d : node->dependents) {
        Node* dep = unfinished_.Find(d);
        // The count falls inside the test. A task blocked by 3 and 4 has 2 blockers: the end of 3
        // leaves 1, the end of 4 makes it ready, unless it still waits for Let.
        if (!dep || --dep->blockers > 0 || !dep->let) continue;
        MakeReady(d, *dep);
        woke = true;
    }
    // Only after the loop, which reads the node's dependents.
    unfinished_.Erase(number);
    if (woke) wake_.notify_all();
    if (endWaiters_ > 0) ended_.notify_all();
}

// The second half of a task that kept its effects: until this call its dependents stay blocked.
void WorkPool::Finish(std::uint64_t number) {
    const std::lock_guard<std::mutex> lock(mutex_);
    Node* node = unfinished_.Find(number);
    if (!node) return;
    if (node->kept) --keptCount_;
    EndTask(number);
}

void WorkPool::KeepEffects() {
    if (taskNumber != kNoTask) keepEffects = true;
}

void WorkPool::GiveWay() {
    // Only workers count in busy_, so a task that the run's thread took over changes nothing.
    if (taskNumber != kNoTask && onWorker) giveWay = true;
}

void WorkPool::NoteFailure() {
    const std::uint64_t n = taskNumber;
    if (n == kNoTask) return;
    std::uint64_t first = firstFailed_.load();
    // An atomic minimum: a failed exchange reloads first. If 7 and then 4 fail, 4 stays, in either
    // order.
    while (n < first && !firstFailed_.compare_exchange_weak(first, n)) {
    }
}

bool WorkPool::AfterFailure() const {
    const std::uint64_t n = taskNumber;
    return n != kNoTask && n > firstFailed_.load();
}

std::uint64_t WorkPool::CurrentTask() { return taskNumber; }

void WorkPool::ReadyTasks::Add(std::uint64_t number, std::size_t key) {
    // Only neighbours share a run, which keeps the order of arrival: keys 5, 5, 8, 5 make three
    // runs.
    if (runs.empty() || runs.back().key != key) runs.push_back(Run{key, {}});
    runs.back().numbers.push_back(number);
}

WorkPool::Node& WorkPool::Nodes::Add(std::uint64_t number) {
    // Numbers must rise: the place of a task is its number less first_.
    if (nodes_.empty()) first_ = number;
    while (first_ + nodes_.size() <= number) nodes_.emplace_back();
    return nodes_[number - first_];
}

WorkPool::Node* WorkPool::Nodes::Find(std::uint64_t number) {
    if (number < first_ || number - first_ >= nodes_.size()) return nullptr;
    Node& n = nodes_[number - first_];
    return n.ended ? nullptr : &n;
}

const WorkPool::Node* WorkPool::Nodes::Find(std::uint64_t number) const {
    if (number < first_ || number - first_ >= nodes_.size()) return nullptr;
    const Node& n = nodes_[number - first_];
    return n.ended ? nullptr : &n;
}

// The window moves on past the oldest tasks that ended.
void WorkPool::Nodes::Erase(std::uint64_t number) {
    if (number < first_ || number - first_ >= nodes_.size()) return;
    nodes_[number - first_] = Node{};
    nodes_[number - first_].ended = true;
    // With 4, 5 and 6 in the window, the end of 5 only marks its place; the end of 4 then removes
    // both and first_ becomes 6.
    while (!nodes_.empty() && nodes_.front().ended) {
        nodes_.pop_front();
        ++first_;
    }
}

// Under the lock, with a task that may start: the oldest whose key no other
// worker runs, else the oldest of all.
std::uint64_t WorkPool::Take(std::size_t worker) {
    // The fallback when every key is being run. With runs of key 7 (tasks 10, 11) and key 9 (task
    // 12) and a worker on 7, the loop picks 12; without the second run, 10 is taken.
    auto run = ready_.runs.begin();
    for (auto r = ready_.runs.begin(); r != ready_.runs.end(); ++r)
        if (r->key == 0 || !Running(r->key)) {
            run = r;
            break;
        }
    const std::uint64_t number = run->numbers.front();
    running_[worker] = run->key;
    run->numbers.pop_front();
    if (run->numbers.empty()) ready_.runs.erase(run);
    --queued_;
    unfinished_.Find(number)->started = true;
    return number;
}

// With the lock held by lock on entry and on return; not while the task runs.
void WorkPool::RunTask(std::size_t worker, std::uint64_t number) {
    // Moved out, because the node may be erased while the lock is off.
    std::function<void()> run = std::move(unfinished_.Find(number)->run);
    // Unlocked behind the back of the caller's lock object, which still counts it as held; a task
    // must therefore let no exception out past the relock.
    mutex_.unlock();
    taskNumber = number;
    keepEffects = false;
    run();
    const bool kept = keepEffects;
    // The worker itself is in busy_: with 6 busy, (6 - 1) / 2 allows 2; with 2 busy, none. The
    // limit is only lowered here.
    const bool gaveWay = giveWay;
    taskNumber = kNoTask;
    keepEffects = false;
    giveWay = false;
    // What the task captured is destroyed without the lock, and before anyone learns that the task
    // ended.
    run = nullptr;
    mutex_.lock();
    // Half of the other workers go on; at none the run's thread does the work.
    if (gaveWay) allowed_ = std::min(allowed_, (busy_ > 0 ? busy_ - 1 : 0) / 2);
    running_[worker] = 0;
    Node* node = unfinished_.Find(number);
    // Finish may have ended the task before the lock was taken again.
    if (!node) return;
    if (kept && !stopping_) {
        node->kept = true;
        ++keptCount_;
        if (endWaiters_ > 0) ended_.notify_all();
    } else {
        EndTask(number);
    }
}

bool WorkPool::RunOne() {
    // There is one such place, so only one thread at a time may call RunOne or WaitFor.
    const std::size_t helper = running_.size() - 1;
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopping_ || ready_.empty()) return false;
    RunTask(helper, Take(helper));
    return true;
}

// True when no conflicting task is left or the pool stops; false when the caller must act first,
// on a kept task or an interrupt. A conflicting task that was never let would keep it waiting.
bool WorkPool::WaitFor(const Effects& effects) {
    const std::size_t helper = running_.size() - 1;
    Numbers waitOn;
    index_.Conflicts(effects, waitOn);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        waitOn.erase(std::remove_if(waitOn.begin(), waitOn.end(), [&](std::uint64_t n) { return !unfinished_.Find(n); }),
                     waitOn.end());
        if (waitOn.empty() || stopping_) return true;
        // Checked before more work is taken: a kept task ends only through Finish, which may be up
        // to the caller.
        if (keptCount_ > 0) return false;
        if (!ready_.empty()) {
            RunTask(helper, Take(helper));
            continue;
        }
        // An interrupt is noticed while waiting: the caller halts.
        if (plat::Interrupted()) return false;
        ++endWaiters_;
        // The time limit brings the loop back to the interrupt check and to tasks posted
        // meanwhile, which do not signal ended_.
        ended_.wait_for(lock, std::chrono::milliseconds(50));
        --endWaiters_;
    }
}

// Running tasks are finished, waiting ones dropped; these never count as ended. A second call
// finds nothing to join. A worker must not call it, as it would join itself.
void WorkPool::Stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        stopRequested_ = true;
        ready_.clear();
        queued_ = 0;
    }
    wake_.notify_all();
    ended_.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

// Idle places hold 0, which is why Take tests for key 0 before asking.
bool WorkPool::Running(std::size_t key) const {
    for (const std::size_t k : running_)
        if (k == key) return true;
    return false;
}

void WorkPool::Let(std::uint64_t number) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        Node* node = unfinished_.Find(number);
        // A second Let must not put the task into ready_ twice.
        if (!node || node->let) return;
        node->let = true;
        if (node->blockers == 0) MakeReady(number, *node);
    }
    wake_.notify_all();
}

void WorkPool::LetAll() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // In rising order, so that the oldest tasks become ready first.
        for (std::uint64_t number = 1; number <= posted_; ++number) {
            Node* node = unfinished_.Find(number);
            if (!node || node->let) continue;
            node->let = true;
            if (node->blockers == 0) MakeReady(number, *node);
        }
    }
    wake_.notify_all();
}

bool WorkPool::MayStartNow(std::uint64_t number) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const Node* node = unfinished_.Find(number);
    return node && node->let && node->blockers == 0 && !node->started;
}

// A task that kept its effects has not ended before Finish; 0 and numbers not yet posted give
// false.
bool WorkPool::Ended(std::uint64_t number) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return number != 0 && number <= posted_ && !unfinished_.Find(number);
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
    onWorker = true;
    plat::KeepInterruptsAway();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        running_[worker] = 0;
        if (ready_.empty() && !stopping_) {
            lock.unlock();
            Linger();
            lock.lock();
        }
        // A worker over the limit sleeps even when tasks are ready.
        wake_.wait(lock, [this] { return stopping_ || (!ready_.empty() && busy_ < allowed_); });
        if (stopping_) return;
        ++busy_;
        RunTask(worker, Take(worker));
        --busy_;
    }
}

void RunWorkers::Start(unsigned count, WorkPool::Start start) {
    Stop();
    // With no pool Workers gives null.
    if (count <= 1) return;
    try {
        pool_ = std::make_unique<WorkPool>(count, start);
    } catch (const std::exception&) {
        pool_.reset();
    }
    if (pool_ && pool_->Threads() == 0) pool_.reset();
}

void RunWorkers::Stop() {
    // Joined while pool_ is still set, since reset clears the pointer first and running tasks may
    // ask for it.
    if (pool_) pool_->Stop();
    pool_.reset();
}

void StartWorkers(unsigned count, WorkPool::Start start) {
    if (RunWorkers* w = Installed<RunWorkers>::Get()) w->Start(count, start);
}

WorkPool* Workers() {
    const RunWorkers* w = Installed<RunWorkers>::Get();
    return w ? w->Get() : nullptr;
}

void StopWorkers() {
    if (RunWorkers* w = Installed<RunWorkers>::Get()) w->Stop();
}

// Stat and copy calls wait on the disk more than they use a processor: on
// two processors four workers ended a run with nothing to do 1% to 9%
// sooner than two, and a fresh copy no later (bench/perf/twocores.sh).
unsigned DefaultWorkerCount() {
    // Two processors give 4 workers, four or more give 8.
    const unsigned n = 2 * plat::UsableProcessors();
    return n < 8 ? n : 8;
}

bool OnWorkerThread() { return onWorker; }

// Acts on pools made later; at 0 a pool gets no threads and RunWorkers drops it.
void LimitThreadsForTesting(unsigned most) { threadLimit = most; }
