// A fixed set of worker threads for the work that a run hands out: directory
// lists read ahead, copies and byte comparisons.
//
// Contract:
// - A task may carry a key (0 for none): the work of one directory, say.
//   A worker takes the oldest task whose key no other worker is running, or
//   the oldest task of all when every key is taken, so that the workers
//   spread over the directories instead of queueing on one directory's lock
//   in the system. Tasks of one key start in the order they were posted,
//   tasks without a key too; with several workers they may end in any order.
//   A task reports its outcome through what it captured, never by printing:
//   only the run's own thread writes output.
// - Hold() keeps the workers from starting the tasks posted after the one
//   that calls it (called outside a task: any task) until as many Release()
//   calls were made; tasks posted before it still start (with keys they may
//   not have started yet, and whoever waits for their results would wait for
//   ever), and the tasks running go on to their end. Held() tells whether a
//   Hold() is in force.
// - Stop() drops the tasks not yet started, waits for the running ones to end
//   and joins the threads. It is called at the end of a run and before a
//   halt; the destructor calls it too. Afterwards Post runs nothing.
// - A pool of 0 threads never runs a task: the caller does the work itself.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkPool {
public:
    explicit WorkPool(unsigned threads);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    unsigned Threads() const { return static_cast<unsigned>(threads_.size()); }
    void Post(std::function<void()> task, std::size_t key = 0);
    void Hold();
    void Release();
    bool Held();
    // Runs one waiting task on the calling thread, as a worker would take it;
    // false when none may start. For a thread that would otherwise wait for
    // the tasks to end.
    bool RunOne();
    void Stop();

private:
    // Consecutive tasks of one key, in the order posted.
    struct Task {
        std::uint64_t number;  // in the order posted
        std::function<void()> run;
    };
    struct Group {
        std::size_t key;
        std::deque<Task> tasks;
    };
    void Work(std::size_t worker);
    bool MayStart(const Group& group) const;
    bool AnyMayStart() const;
    Task Take(std::size_t worker);
    void RunTask(Task task);
    bool Running(std::size_t key) const;
    void Linger();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Group> groups_;
    std::vector<std::size_t> running_;  // each worker's key at work
    std::atomic<std::size_t> queued_{0};
    std::atomic<std::size_t> lingering_{0};
    std::atomic<bool> stopRequested_{false};
    std::vector<std::thread> threads_;
    std::uint64_t posted_ = 0;
    int holds_ = 0;
    std::uint64_t heldFrom_ = 0;  // while held, tasks of this number on wait
    bool stopping_ = false;
};

// The workers of the run: none until StartWorkers, and none with 1 (then
// everything runs on the run's own thread).
void StartWorkers(unsigned count);
// Null when the run has no workers.
WorkPool* Workers();
void StopWorkers();
// The number of workers a run takes without "/j" on local disks: the
// processors the run may use, at most 8.
unsigned DefaultWorkerCount();
