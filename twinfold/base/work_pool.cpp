#include "twinfold/base/work_pool.h"

#include <chrono>
#include <climits>
#include <limits>
#include <memory>
#include <system_error>

#include "platform/processors.h"

namespace {
constexpr std::uint64_t kNoTask = 0;
constexpr std::uint64_t kNoFailure = std::numeric_limits<std::uint64_t>::max();
thread_local std::uint64_t taskNumber = kNoTask;
thread_local bool keepEffects = false;
thread_local bool onWorker = false;
std::atomic<unsigned> threadLimit{UINT_MAX};

// Among this many tasks that may start, the first whose key is free.
constexpr int KeyLookAhead = 64;

// Keys name paths with "/" between names and no trailing "/".
std::string ParentOf(const std::string& key) {
    const std::size_t sep = key.rfind('/');
    if (sep == std::string::npos) return {};
    return sep == 0 ? std::string("/") : key.substr(0, sep);
}

bool Under(const std::string& path, const std::string& dir) {
    if (dir.empty() || path == dir) return true;
    return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
           (dir.back() == '/' || path[dir.size()] == '/');
}

void AddAll(std::unordered_set<std::uint64_t>& to, const std::unordered_set<std::uint64_t>* from) {
    if (from) to.insert(from->begin(), from->end());
}

template <class Map>
const typename Map::mapped_type* Find(const Map& map, const std::string& key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

void Erase(std::unordered_map<std::string, std::unordered_set<std::uint64_t>>& map, const std::string& key,
           std::uint64_t number) {
    const auto it = map.find(key);
    if (it == map.end()) return;
    it->second.erase(number);
    if (it->second.empty()) map.erase(it);
}
}  // namespace

void Effects::Add(const Effects& more) {
    reads.insert(reads.end(), more.reads.begin(), more.reads.end());
    writes.insert(writes.end(), more.writes.begin(), more.writes.end());
    lists.insert(lists.end(), more.lists.begin(), more.lists.end());
    dirs.insert(dirs.end(), more.dirs.begin(), more.dirs.end());
}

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

// Under the lock: the unfinished tasks whose effects conflict with e.
void WorkPool::Conflicts(const Effects& e, Numbers& found) const {
    for (const std::string& r : e.reads)
        if (const auto* w = Find(writer_, r)) found.insert(*w);
    for (const std::string& w : e.writes) {
        if (const auto* x = Find(writer_, w)) found.insert(*x);
        AddAll(found, Find(readers_, w));
        AddAll(found, Find(listers_, ParentOf(w)));
    }
    for (const std::string& l : e.lists) {
        AddAll(found, Find(writersIn_, l));
        if (const auto* w = Find(writer_, l)) found.insert(*w);
    }
    for (const std::string& d : e.dirs) {
        for (const auto& [path, n] : writer_)
            if (Under(path, d)) found.insert(n);
        for (const auto* map : {&readers_, &writersIn_, &listers_})
            for (const auto& [path, numbers] : *map)
                if (Under(path, d)) AddAll(found, &numbers);
        AddAll(found, Find(listers_, ParentOf(d)));
    }
    for (const auto& [n, dirs] : dirOps_)
        for (const std::string& d : dirs) {
            bool hit = false;
            for (const auto* paths : {&e.reads, &e.writes, &e.lists, &e.dirs})
                for (const std::string& p : *paths) hit = hit || Under(p, d);
            for (const std::string& p : e.dirs) hit = hit || Under(d, p);
            for (const std::string& l : e.lists) hit = hit || ParentOf(d) == l;
            if (hit) found.insert(n);
        }
}

void WorkPool::Register(std::uint64_t number, const Effects& e) {
    for (const std::string& r : e.reads) readers_[r].insert(number);
    for (const std::string& w : e.writes) {
        writer_[w] = number;
        writersIn_[ParentOf(w)].insert(number);
    }
    for (const std::string& l : e.lists) listers_[l].insert(number);
    if (!e.dirs.empty()) dirOps_[number] = e.dirs;
}

void WorkPool::Unregister(std::uint64_t number, const Effects& e) {
    for (const std::string& r : e.reads) Erase(readers_, r, number);
    for (const std::string& w : e.writes) {
        const auto it = writer_.find(w);
        if (it != writer_.end() && it->second == number) writer_.erase(it);
        Erase(writersIn_, ParentOf(w), number);
    }
    for (const std::string& l : e.lists) Erase(listers_, l, number);
    dirOps_.erase(number);
}

void WorkPool::MakeReady(std::uint64_t number, Node& node) {
    ready_.emplace(number, node.key);
    ++queued_;
}

std::uint64_t WorkPool::Post(std::function<void()> task, std::size_t key, Effects effects) {
    std::uint64_t number = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || threads_.empty()) return 0;
        number = ++posted_;
        Numbers before;
        if (!effects.Empty()) Conflicts(effects, before);
        Node& node = unfinished_[number];
        node.run = std::move(task);
        node.key = key;
        node.let = start_ == Start::AtOnce;
        for (const std::uint64_t b : before) {
            const auto it = unfinished_.find(b);
            if (b == number || it == unfinished_.end()) continue;
            it->second.dependents.push_back(number);
            ++node.blockers;
        }
        Register(number, effects);
        node.effects = std::move(effects);
        if (node.blockers == 0 && node.let) MakeReady(number, node);
    }
    // A lingering worker takes the task without being woken.
    if (queued_.load() > lingering_.load()) wake_.notify_one();
    return number;
}

// Under the lock.
void WorkPool::EndTask(std::uint64_t number) {
    const auto it = unfinished_.find(number);
    if (it == unfinished_.end()) return;
    bool woke = false;
    for (const std::uint64_t d : it->second.dependents) {
        const auto dep = unfinished_.find(d);
        if (dep == unfinished_.end() || --dep->second.blockers > 0 || !dep->second.let) continue;
        MakeReady(d, dep->second);
        woke = true;
    }
    Unregister(number, it->second.effects);
    unfinished_.erase(it);
    if (woke) wake_.notify_all();
    ended_.notify_all();
}

void WorkPool::Finish(std::uint64_t number) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = unfinished_.find(number);
    if (it == unfinished_.end()) return;
    if (it->second.kept) --keptCount_;
    EndTask(number);
}

void WorkPool::KeepEffects() {
    if (taskNumber != kNoTask) keepEffects = true;
}

void WorkPool::NoteFailure() {
    const std::uint64_t n = taskNumber;
    if (n == kNoTask) return;
    std::uint64_t first = firstFailed_.load();
    while (n < first && !firstFailed_.compare_exchange_weak(first, n)) {
    }
}

bool WorkPool::AfterFailure() const {
    const std::uint64_t n = taskNumber;
    return n != kNoTask && n > firstFailed_.load();
}

std::uint64_t WorkPool::CurrentTask() { return taskNumber; }

// Under the lock, with a task that may start.
std::uint64_t WorkPool::Take(std::size_t worker) {
    auto chosen = ready_.begin();
    int looked = 0;
    for (auto r = ready_.begin(); r != ready_.end() && looked < KeyLookAhead; ++r, ++looked)
        if (r->second == 0 || !Running(r->second)) {
            chosen = r;
            break;
        }
    const std::uint64_t number = chosen->first;
    running_[worker] = chosen->second;
    ready_.erase(chosen);
    --queued_;
    unfinished_[number].started = true;
    return number;
}

// With the lock held by lock on entry and on return; not while the task runs.
void WorkPool::RunTask(std::size_t worker, std::uint64_t number) {
    std::function<void()> run = std::move(unfinished_[number].run);
    mutex_.unlock();
    taskNumber = number;
    keepEffects = false;
    run();
    const bool kept = keepEffects;
    taskNumber = kNoTask;
    keepEffects = false;
    run = nullptr;
    mutex_.lock();
    running_[worker] = 0;
    const auto it = unfinished_.find(number);
    if (it == unfinished_.end()) return;
    if (kept && !stopping_) {
        it->second.kept = true;
        ++keptCount_;
        ended_.notify_all();
    } else {
        EndTask(number);
    }
}

bool WorkPool::RunOne() {
    const std::size_t helper = running_.size() - 1;
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopping_ || ready_.empty()) return false;
    RunTask(helper, Take(helper));
    return true;
}

bool WorkPool::WaitFor(const Effects& effects) {
    const std::size_t helper = running_.size() - 1;
    std::unique_lock<std::mutex> lock(mutex_);
    Numbers waitOn;
    Conflicts(effects, waitOn);
    for (;;) {
        for (auto it = waitOn.begin(); it != waitOn.end();)
            it = unfinished_.count(*it) ? std::next(it) : waitOn.erase(it);
        if (waitOn.empty() || stopping_) return true;
        if (keptCount_ > 0) return false;
        if (!ready_.empty()) {
            RunTask(helper, Take(helper));
            continue;
        }
        ended_.wait(lock);
    }
}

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

bool WorkPool::Running(std::size_t key) const {
    for (const std::size_t k : running_)
        if (k == key) return true;
    return false;
}

void WorkPool::Let(std::uint64_t number) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = unfinished_.find(number);
        if (it == unfinished_.end() || it->second.let) return;
        it->second.let = true;
        if (it->second.blockers == 0) MakeReady(number, it->second);
    }
    wake_.notify_all();
}

void WorkPool::LetAll() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [number, node] : unfinished_) {
            if (node.let) continue;
            node.let = true;
            if (node.blockers == 0) MakeReady(number, node);
        }
    }
    wake_.notify_all();
}

bool WorkPool::MayStartNow(std::uint64_t number) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = unfinished_.find(number);
    return it != unfinished_.end() && it->second.let && it->second.blockers == 0 && !it->second.started;
}

bool WorkPool::Ended(std::uint64_t number) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return number != 0 && number <= posted_ && !unfinished_.count(number);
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
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        running_[worker] = 0;
        if (ready_.empty() && !stopping_) {
            lock.unlock();
            Linger();
            lock.lock();
        }
        wake_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
        if (stopping_) return;
        RunTask(worker, Take(worker));
    }
}

namespace {
std::unique_ptr<WorkPool> pool;
}  // namespace

void StartWorkers(unsigned count, WorkPool::Start start) {
    StopWorkers();
    if (count <= 1) return;
    try {
        pool = std::make_unique<WorkPool>(count, start);
    } catch (const std::exception&) {
        pool.reset();
    }
    if (pool && pool->Threads() == 0) pool.reset();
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

bool OnWorkerThread() { return onWorker; }

void LimitThreadsForTesting(unsigned most) { threadLimit = most; }
