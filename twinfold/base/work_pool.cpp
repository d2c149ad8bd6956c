#include "twinfold/base/work_pool.h"

#include <algorithm>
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

using Users = std::unordered_map<std::uint64_t, std::unordered_set<std::uint64_t>>;

void AddAll(std::vector<std::uint64_t>& to, const Users& users, std::uint64_t key) {
    const auto it = users.find(key);
    if (it != users.end()) to.insert(to.end(), it->second.begin(), it->second.end());
}

void Erase(Users& users, std::uint64_t key, std::uint64_t number) {
    const auto it = users.find(key);
    if (it == users.end()) return;
    it->second.erase(number);
    if (it->second.empty()) users.erase(it);
}

std::uint64_t Hash(const std::string& key) { return std::hash<std::string>{}(key); }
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

WorkPool::Hashed WorkPool::HashOf(const Effects& e) {
    Hashed h;
    for (const std::string& r : e.reads) h.reads.push_back(Hash(r));
    for (const std::string& w : e.writes) {
        h.writes.push_back(Hash(w));
        h.parents.push_back(Hash(ParentOf(w)));
    }
    for (const std::string& l : e.lists) h.lists.push_back(Hash(l));
    for (const std::string& d : e.dirs) h.lists.push_back(Hash(ParentOf(d)));
    h.dirParents = e.dirs.size();
    return h;
}

// On the posting thread: the tasks in the index whose effects conflict with e.
void WorkPool::Conflicts(const Effects& e, const Hashed& h, Numbers& found) const {
    const auto writerOf = [&](std::uint64_t key) {
        const auto it = writer_.find(key);
        if (it != writer_.end()) found.push_back(it->second);
    };
    for (const std::uint64_t r : h.reads) writerOf(r);
    for (std::size_t i = 0; i < h.writes.size(); ++i) {
        writerOf(h.writes[i]);
        AddAll(found, readers_, h.writes[i]);
        AddAll(found, listers_, h.parents[i]);
    }
    const std::size_t ownLists = h.lists.size() - h.dirParents;
    for (std::size_t i = 0; i < ownLists; ++i) {
        AddAll(found, writersIn_, h.lists[i]);
        writerOf(h.lists[i]);
    }
    // A directory made or removed: everything in it, and the lists of its parent.
    for (std::size_t i = ownLists; i < h.lists.size(); ++i) AddAll(found, listers_, h.lists[i]);
    for (const std::string& d : e.dirs)
        for (const auto& [n, task] : indexed_) {
            bool hit = false;
            for (const auto* paths : {&task.effects.reads, &task.effects.writes, &task.effects.lists})
                for (const std::string& p : *paths) hit = hit || Under(p, d);
            if (hit) found.push_back(n);
        }
    for (const auto& [n, dirs] : dirOps_)
        for (const std::string& d : dirs) {
            bool hit = false;
            for (const auto* paths : {&e.reads, &e.writes, &e.lists, &e.dirs})
                for (const std::string& p : *paths) hit = hit || Under(p, d);
            for (const std::string& p : e.dirs) hit = hit || Under(d, p);
            for (const std::string& l : e.lists) hit = hit || ParentOf(d) == l;
            if (hit) found.push_back(n);
        }
}

void WorkPool::Register(std::uint64_t number, Effects e, Hashed h) {
    for (const std::uint64_t r : h.reads) readers_[r].insert(number);
    for (std::size_t i = 0; i < h.writes.size(); ++i) {
        writer_[h.writes[i]] = number;
        writersIn_[h.parents[i]].insert(number);
    }
    for (std::size_t i = 0; i + h.dirParents < h.lists.size(); ++i) listers_[h.lists[i]].insert(number);
    if (!e.dirs.empty()) dirOps_[number] = e.dirs;
    indexed_.emplace(number, Indexed{std::move(e), std::move(h)});
}

void WorkPool::Unregister(std::uint64_t number) {
    const auto found = indexed_.find(number);
    if (found == indexed_.end()) return;
    const Hashed& h = found->second.hashed;
    for (const std::uint64_t r : h.reads) Erase(readers_, r, number);
    for (std::size_t i = 0; i < h.writes.size(); ++i) {
        const auto it = writer_.find(h.writes[i]);
        if (it != writer_.end() && it->second == number) writer_.erase(it);
        Erase(writersIn_, h.parents[i], number);
    }
    for (std::size_t i = 0; i + h.dirParents < h.lists.size(); ++i) Erase(listers_, h.lists[i], number);
    dirOps_.erase(number);
    indexed_.erase(found);
}

void WorkPool::MakeReady(std::uint64_t number, Node& node) {
    ready_.Add(number, node.key);
    ++queued_;
}

std::uint64_t WorkPool::Post(std::function<void()> task, std::size_t key, Effects effects) {
    std::uint64_t number = 0;
    const bool declared = !effects.Empty();
    Hashed hashed;
    Numbers before;
    if (declared) {
        hashed = HashOf(effects);
        Conflicts(effects, hashed, before);
    }
    std::vector<std::uint64_t> ended;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || threads_.empty()) return 0;
        number = ++posted_;
        Node& node = unfinished_.Add(number);
        node.run = std::move(task);
        node.key = key;
        node.let = start_ == Start::AtOnce;
        node.hasEffects = declared;
        for (const std::uint64_t b : before) {
            Node* earlier = unfinished_.Find(b);
            if (!earlier) continue;
            earlier->dependents.push_back(number);
            ++node.blockers;
        }
        if (node.blockers == 0 && node.let) MakeReady(number, node);
        if (declared) ended.swap(endedWithEffects_);
    }
    // A lingering worker takes the task without being woken.
    if (queued_.load() > lingering_.load()) wake_.notify_one();
    if (declared) {
        Register(number, std::move(effects), std::move(hashed));
        for (const std::uint64_t n : ended) Unregister(n);
    }
    return number;
}

// Under the lock.
void WorkPool::EndTask(std::uint64_t number) {
    Node* node = unfinished_.Find(number);
    if (!node) return;
    bool woke = false;
    for (const std::uint64_t d : node->dependents) {
        Node* dep = unfinished_.Find(d);
        if (!dep || --dep->blockers > 0 || !dep->let) continue;
        MakeReady(d, *dep);
        woke = true;
    }
    if (node->hasEffects) endedWithEffects_.push_back(number);
    unfinished_.Erase(number);
    if (woke) wake_.notify_all();
    if (endWaiters_ > 0) ended_.notify_all();
}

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

void WorkPool::ReadyTasks::Add(std::uint64_t number, std::size_t key) {
    if (runs.empty() || runs.back().key != key) runs.push_back(Run{key, {}});
    runs.back().numbers.push_back(number);
}

WorkPool::Node& WorkPool::Nodes::Add(std::uint64_t number) {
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
    while (!nodes_.empty() && nodes_.front().ended) {
        nodes_.pop_front();
        ++first_;
    }
}

// Under the lock, with a task that may start: the oldest whose key no other
// worker runs, else the oldest of all.
std::uint64_t WorkPool::Take(std::size_t worker) {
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
    std::function<void()> run = std::move(unfinished_.Find(number)->run);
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
    Node* node = unfinished_.Find(number);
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
    const std::size_t helper = running_.size() - 1;
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopping_ || ready_.empty()) return false;
    RunTask(helper, Take(helper));
    return true;
}

bool WorkPool::WaitFor(const Effects& effects) {
    const std::size_t helper = running_.size() - 1;
    const Hashed hashed = HashOf(effects);
    Numbers waitOn;
    Conflicts(effects, hashed, waitOn);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        waitOn.erase(std::remove_if(waitOn.begin(), waitOn.end(), [&](std::uint64_t n) { return !unfinished_.Find(n); }),
                     waitOn.end());
        if (waitOn.empty() || stopping_) return true;
        if (keptCount_ > 0) return false;
        if (!ready_.empty()) {
            RunTask(helper, Take(helper));
            continue;
        }
        ++endWaiters_;
        ended_.wait(lock);
        --endWaiters_;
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
        Node* node = unfinished_.Find(number);
        if (!node || node->let) return;
        node->let = true;
        if (node->blockers == 0) MakeReady(number, *node);
    }
    wake_.notify_all();
}

void WorkPool::LetAll() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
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
