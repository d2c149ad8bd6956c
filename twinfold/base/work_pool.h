// A fixed set of worker threads for the work that a run hands out: directory
// lists read ahead, copies and byte comparisons.
//
// Contract:
// - A task declares its effects: the files it reads and writes and the
//   directories whose entries it reads or that it creates or removes, each
//   as a path key (PathKey in twinfold/lists/path_key.h: "/" between
//   names, no trailing "/", folded for case where names ignore case). A
//   task starts only when no earlier unfinished task writes what it reads,
//   or reads or writes what it writes; writing a file changes the entries of
//   its directory; creating or removing a directory touches everything in
//   it. Everything else runs side by side: this one rule keeps the order of
//   a run on one thread wherever it can be seen on disk. Tasks with effects
//   are posted, and WaitFor called, from one thread (the run's); the tasks
//   that workers post declare none.
// - A task may carry a key (0 for none): the work of one directory, say.
//   Among the tasks that may start, a worker prefers the oldest whose key no
//   other worker is running, so that the workers spread over the
//   directories instead of queueing on one directory's lock in the system.
//   A task reports its outcome through what it captured, never by printing
//   and never by halting: only the run's own thread writes output or halts.
// - KeepEffects(), called inside a task, keeps what the task declared taken
//   after it returns, until Finish(number): the task's work is to be done,
//   or done again, later on the run's thread (a copy that failed, work
//   after a failure). NoteFailure(), inside a task, records the first task
//   whose failure may end the run; AfterFailure() tells a task whether it is
//   numbered after that one (then it leaves its work for later, in order).
// - GiveWay(), called inside a task on a worker that ran out of a resource
//   of the process (descriptors): from then on at most half of the other
//   workers run tasks at once, down to none, when the run's thread does
//   them as it waits. The task hands its work back (KeepEffects).
// - WaitFor(effects), on the run's thread: returns once no unfinished task
//   posted so far conflicts with those effects, running waiting tasks
//   meanwhile; answers false early when a task it waits for, or any other,
//   keeps its effects (only the run's thread can end those), or once the
//   run is interrupted (platform/interrupt.h).
// - Stop() drops the tasks not yet started, waits for the running ones to end
//   and joins the threads. It is called at the end of a run and before a
//   halt; the destructor calls it too. Afterwards Post runs nothing. No lock
//   of the pool is held while a task runs.
// - The pool starts as many threads as the system gives, down to none (then
//   Threads() is 0 and the caller does the work itself).
// - Start::WhenLet (tests): a task starts only once Let(number) was called
//   for it, so a test decides the interleaving.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "twinfold/base/effect_index.h"

class WorkPool {
public:
    enum class Start { AtOnce, WhenLet };
    explicit WorkPool(unsigned threads, Start start = Start::AtOnce);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    unsigned Threads() const { return static_cast<unsigned>(threads_.size()); }
    // The task's number, in the order posted (from 1).
    std::uint64_t Post(std::function<void()> task, std::size_t key = 0, Effects effects = {});
    // Runs one waiting task on the calling thread, as a worker would take it;
    // false when none may start. For a thread that would otherwise wait for
    // the tasks to end.
    bool RunOne();
    bool WaitFor(const Effects& effects);
    void Finish(std::uint64_t number);
    void Stop();

    static void KeepEffects();
    static void GiveWay();
    void NoteFailure();
    bool AfterFailure() const;
    // The number of the task the calling thread runs; 0 outside a task.
    static std::uint64_t CurrentTask();

    // Tests.
    void Let(std::uint64_t number);
    // Lets every task posted so far at once.
    void LetAll();
    // Whether the task may start now (let, and nothing earlier in its way).
    bool MayStartNow(std::uint64_t number);
    bool Ended(std::uint64_t number);

private:
    struct Node {
        std::function<void()> run;
        std::size_t key = 0;
        std::size_t blockers = 0;
        std::vector<std::uint64_t> dependents;
        bool let = true;
        bool started = false;
        bool kept = false;
        bool ended = false;
    };
    using Numbers = std::vector<std::uint64_t>;
    void Work(std::size_t worker);
    std::uint64_t Take(std::size_t worker);
    void RunTask(std::size_t worker, std::uint64_t number);
    bool Running(std::size_t key) const;
    void Linger();
    void EndTask(std::uint64_t number);
    void MakeReady(std::uint64_t number, Node& node);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable ended_;
    // The tasks that may start, as consecutive runs of one key in the order
    // they became ready: a worker looks along the runs.
    struct ReadyTasks {
        struct Run {
            std::size_t key;
            std::deque<std::uint64_t> numbers;
        };
        std::deque<Run> runs;
        bool empty() const { return runs.empty(); }
        void Add(std::uint64_t number, std::size_t key);
        void clear() { runs.clear(); }
    };
    // The unfinished tasks by number, in a window from the oldest.
    class Nodes {
    public:
        Node& Add(std::uint64_t number);
        Node* Find(std::uint64_t number);
        const Node* Find(std::uint64_t number) const;
        void Erase(std::uint64_t number);
        // The number of the oldest task that has not ended; next when none.
        std::uint64_t Oldest(std::uint64_t next) const { return nodes_.empty() ? next : first_; }
        template <class F>
        void ForEach(F f) const {
            for (std::size_t i = 0; i < nodes_.size(); ++i)
                if (!nodes_[i].ended) f(first_ + i, nodes_[i]);
        }

    private:
        std::deque<Node> nodes_;
        std::uint64_t first_ = 1;
    };
    ReadyTasks ready_;
    Nodes unfinished_;
    // Who uses what, of the tasks with effects: the posting thread's own, so
    // no lock guards it.
    EffectIndex index_;
    std::size_t keptCount_ = 0;
    int endWaiters_ = 0;
    std::vector<std::size_t> running_;  // each worker's key at work
    std::size_t busy_ = 0;              // workers running a task
    std::size_t allowed_ = SIZE_MAX;    // of them at once
    std::atomic<std::size_t> queued_{0};
    std::atomic<std::size_t> lingering_{0};
    std::atomic<bool> stopRequested_{false};
    std::atomic<std::uint64_t> firstFailed_;
    std::vector<std::thread> threads_;
    std::uint64_t posted_ = 0;
    Start start_;
    bool stopping_ = false;
};

// The workers of the run, the engine's part that holds its pool: none until
// Start, and none with 1 or when the system gives no thread (then everything
// runs on the run's own thread). The pool stays reachable until its running
// tasks have ended: a task may still ask for it. The free calls are doors to
// the one installed (installed_part.h); without one the run has no workers.
class RunWorkers {
public:
    void Start(unsigned count, WorkPool::Start start = WorkPool::Start::AtOnce);
    // Null when the run has no workers.
    WorkPool* Get() const { return pool_.get(); }
    void Stop();
    ~RunWorkers() { Stop(); }

private:
    std::unique_ptr<WorkPool> pool_;
};

void StartWorkers(unsigned count, WorkPool::Start start = WorkPool::Start::AtOnce);
WorkPool* Workers();
void StopWorkers();
// The number of workers a run takes without "/j" on local disks: twice the
// processors the run may use, at most 8.
unsigned DefaultWorkerCount();
// True on a thread of a pool.
bool OnWorkerThread();
// Tests: the system gives at most this many threads from now on.
void LimitThreadsForTesting(unsigned most);
