#include "twinfold/command/read_ahead.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

#include "twinfold/base/work_pool.h"
#include "twinfold/lists/dir_touches.h"
#include "twinfold/lists/file_list.h"
#include "twinfold/lists/list_paths.h"

namespace {

// Lists waiting per worker: enough to keep each busy, few enough that memory
// stays that of a handful of directories.
constexpr std::size_t WaitingPerWorker = 8;

struct Reading {
    std::atomic<bool> claimed{false};
    std::mutex mutex;
    std::condition_variable ready;
    bool done = false;
    std::unique_ptr<FileList> list;
};

struct Request {
    std::shared_ptr<Reading> reading;
    std::uint64_t clock;
};

std::unordered_map<std::string, Request> requests;

std::unique_ptr<FileList> Wait(Reading& r) {
    std::unique_lock<std::mutex> lock(r.mutex);
    r.ready.wait(lock, [&] { return r.done; });
    return std::move(r.list);
}

}  // namespace

void ReadAhead(const std::string& fileSet) {
    WorkPool* pool = Workers();
    if (!pool || requests.size() >= WaitingPerWorker * pool->Threads() || requests.count(fileSet)) return;
    if (fileSet.size() >= 2 && fileSet[1] == '@') return;
    if (SideElements(fileSet).size() != 1) return;
    auto reading = std::make_shared<Reading>();
    requests.emplace(fileSet, Request{reading, TouchClock()});
    pool->Post([reading, fileSet] {
        if (reading->claimed.exchange(true)) return;
        auto list = std::make_unique<Disk_FileList>(fileSet);
        {
            const std::lock_guard<std::mutex> lock(reading->mutex);
            reading->list = std::move(list);
            reading->done = true;
        }
        reading->ready.notify_all();
    });
}

std::unique_ptr<FileList> TakeList(const std::string& fileSet) {
    const auto it = requests.find(fileSet);
    if (it == requests.end()) return MakeFileList(fileSet);
    const Request request = it->second;
    requests.erase(it);
    if (!request.reading->claimed.exchange(true)) return MakeFileList(fileSet);
    std::unique_ptr<FileList> list = Wait(*request.reading);
    if (TouchedSince(list->MyPath, request.clock)) return MakeFileList(fileSet);
    return list;
}

void ForgetList(const std::string& fileSet) {
    const auto it = requests.find(fileSet);
    if (it == requests.end()) return;
    it->second.reading->claimed.store(true);
    requests.erase(it);
}

void DropReadAhead() {
    // A list being read is left to its worker; none waits for it.
    for (auto& entry : requests) entry.second.reading->claimed.store(true);
    requests.clear();
}
