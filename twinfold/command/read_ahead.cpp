#include "twinfold/command/read_ahead.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "platform/dir_search.h"
#include "platform/path.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/text_helpers.h"
#include "twinfold/base/run_thread.h"
#include "twinfold/base/work_pool.h"
#include "twinfold/command/kept_lists.h"
#include "twinfold/lists/compare_ahead.h"
#include "twinfold/lists/dir_touches.h"
#include "twinfold/lists/file_list.h"
#include "twinfold/lists/list_paths.h"

namespace {

// Lists waiting per worker: enough to keep each busy, few enough that memory
// stays that of a handful of directories.
constexpr std::size_t WaitingPerWorker = 32;
// Subdirectory pairs a worker asks for after reading a pair.
constexpr std::size_t ChildPairsAsked = 8;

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

// The requests not yet taken, by side text; workers add to them.
std::mutex requestsMutex;
std::map<std::string, Request> requests;

// wasDone: whether the list was read before the walk came to take it. An
// interrupt is noticed while the run waits.
std::unique_ptr<FileList> Wait(Reading& r, bool& wasDone) {
    std::unique_lock<std::mutex> lock(r.mutex);
    wasDone = r.done;
    while (!r.ready.wait_for(lock, std::chrono::milliseconds(50), [&] { return r.done; })) {
        lock.unlock();
        HaltIfInterrupted();
        lock.lock();
    }
    return std::move(r.list);
}

// The side texts and directories that workers are reading now: a directory
// being read cannot be removed on Windows (a sharing violation).
std::mutex inFlightMutex;
std::condition_variable inFlightEnded;
std::multiset<std::string> inFlight;

class ReadingNow {
public:
    explicit ReadingNow(std::string text) {
        const std::lock_guard<std::mutex> lock(inFlightMutex);
        at_ = inFlight.insert(std::move(text));
    }
    ~ReadingNow() {
        {
            const std::lock_guard<std::mutex> lock(inFlightMutex);
            inFlight.erase(at_);
        }
        inFlightEnded.notify_all();
    }
    ReadingNow(const ReadingNow&) = delete;
    ReadingNow& operator=(const ReadingNow&) = delete;

private:
    std::multiset<std::string>::iterator at_;
};

bool MayReadAhead(const std::string& fileSet) {
    if (fileSet.size() >= 2 && fileSet[1] == '@') return false;
    return SideElements(fileSet).size() == 1;
}

// On a worker: the list, unless the run took the request back.
std::unique_ptr<FileList> Read(Reading* r, const std::string& fileSet) {
    if (!r || r->claimed.exchange(true)) return nullptr;
    const ReadingNow reading(fileSet);
    return std::make_unique<Disk_FileList>(fileSet);
}

void Publish(Reading* r, std::unique_ptr<FileList> list) {
    if (!r || !list) return;
    {
        const std::lock_guard<std::mutex> lock(r->mutex);
        r->list = std::move(list);
        r->done = true;
    }
    r->ready.notify_all();
}

// A pair's place in the walk: the index of each subdirectory pair on the way
// down from the top-level pair. The walk takes pairs in the order of their
// places (a pair before its subdirectories, those before its next sibling),
// and the workers read the waiting pairs in that order too.
using Place = std::vector<std::uint32_t>;

struct PairJob {
    std::string t1, t2, childFiles;
    int scanSide;
    std::uint64_t clock;
    Place place;
    std::shared_ptr<Reading> r1, r2;
};

// The pairs asked for and not yet started, under requestsMutex, by place.
std::multimap<Place, PairJob> pending;
// Where the walk is, on the run's own thread.
Place walkPlace;

void PostPair(WorkPool& pool, PairJob job);

void Forget(std::map<std::string, Request>::iterator it) {
    it->second.reading->claimed.store(true);
    requests.erase(it);
}

void ForgetText(const std::string& fileSet) {
    const auto it = requests.find(fileSet);
    if (it != requests.end()) Forget(it);
}

// Under requestsMutex: when the bound is reached, the waiting pair that the
// walk takes last gives way to one it takes before.
bool MakeRoom(const WorkPool& pool, const Place& place) {
    if (requests.size() + 2 <= WaitingPerWorker * pool.Threads()) return true;
    if (pending.empty()) return false;
    const auto last = std::prev(pending.end());
    if (!(place < last->first)) return false;
    if (last->second.r1) ForgetText(last->second.t1);
    if (last->second.r2) ForgetText(last->second.t2);
    pending.erase(last);
    return true;
}

// Under requestsMutex: whether a side text is still to be asked for.
bool IsNew(const std::string& fileSet) { return !fileSet.empty() && !requests.count(fileSet) && !IsKept(fileSet); }

// Under requestsMutex: a new request, or null when the text is asked for
// already.
std::shared_ptr<Reading> Register(const std::string& fileSet, std::uint64_t clock) {
    if (!IsNew(fileSet)) return nullptr;
    auto reading = std::make_shared<Reading>();
    requests.emplace(fileSet, Request{reading, clock});
    return reading;
}

// The directory of a side text that the walk made: the text without the
// file set at its end.
std::optional<std::string> DirectoryOf(const std::string& text, const std::string& childFiles) {
    if (text.size() <= childFiles.size() || text.compare(text.size() - childFiles.size(), std::string::npos, childFiles))
        return std::nullopt;
    return text.substr(0, text.size() - childFiles.size());
}

// The first subdirectory pairs of a pair, as the walk will name them, from a
// quick look at the scanned side's directory: so they are asked for before
// the pair's own lists are read, and the workers run ahead of the walk by
// more than one level at a time.
std::vector<PairJob> ChildPairs(const PairJob& job) {
    std::vector<PairJob> children;
    if (job.scanSide == 0) return children;
    const auto dir1 = DirectoryOf(job.t1, job.childFiles);
    const auto dir2 = DirectoryOf(job.t2, job.childFiles);
    if (!dir1 || !dir2) return children;
    const std::string& scanned = job.scanSide == 1 ? *dir1 : *dir2;
    std::vector<std::string> names;
    {
        const ReadingNow reading(scanned);
        names = plat::SubdirectoryNamesHint(scanned);
    }
    for (const std::string& name : names) {
        if (children.size() == ChildPairsAsked) break;
        if (SkipsSubdir(name)) continue;
        PairJob child{{}, {}, job.childFiles, job.scanSide, job.clock, job.place, nullptr, nullptr};
        child.place.push_back(static_cast<std::uint32_t>(children.size()));
        child.t1 = ChildSideText(*dir1, name, job.childFiles);
        child.t2 = ChildSideText(*dir2, name, job.childFiles);
        children.push_back(std::move(child));
    }
    return children;
}

void ReadPair(WorkPool& pool, PairJob& job) {
    if (job.r1 && !job.r1->claimed.load())
        for (PairJob& child : ChildPairs(job)) PostPair(pool, std::move(child));
    std::unique_ptr<FileList> list1 = Read(job.r1.get(), job.t1);
    std::unique_ptr<FileList> list2 = Read(job.r2.get(), job.t2);
    if (list1 && list2) StartComparesAhead(*list1, *list2, job.clock);
    Publish(job.r1.get(), std::move(list1));
    Publish(job.r2.get(), std::move(list2));
}

// On a worker: the pair that the walk will take first of those waiting.
void ReadFirstPending(WorkPool& pool) {
    PairJob job;
    {
        const std::lock_guard<std::mutex> lock(requestsMutex);
        if (pending.empty()) return;
        job = std::move(pending.begin()->second);
        pending.erase(pending.begin());
    }
    ReadPair(pool, job);
}

void PostPair(WorkPool& pool, PairJob job) {
    {
        const std::lock_guard<std::mutex> lock(requestsMutex);
        if (!IsNew(job.t1) && !IsNew(job.t2)) return;
        if (!MakeRoom(pool, job.place)) return;
        job.r1 = Register(job.t1, job.clock);
        job.r2 = Register(job.t2, job.clock);
        if (!job.r1 && !job.r2) return;
        Place place = job.place;
        pending.emplace(std::move(place), std::move(job));
    }
    pool.Post([&pool] { ReadFirstPending(pool); });
}

}  // namespace

std::string ChildSideText(const std::string& dir, const std::string& name, const std::string& childFiles) {
    std::string text;
    Join5(text, dir, name, std::string(1, plat::Separator()), childFiles, {});
    return text;
}

WalkStep::WalkStep(std::uint32_t index) { walkPlace.push_back(index); }
WalkStep::~WalkStep() { walkPlace.pop_back(); }

void ReadPairAhead(const std::string& t1, const std::string& t2, const std::string& childFiles, int scanSide,
                   std::uint32_t index) {
    WorkPool* pool = Workers();
    if (!pool) return;
    Place place = walkPlace;
    place.push_back(index);
    const bool both = MayReadAhead(t1) && MayReadAhead(t2);
    if (both) {
        PostPair(*pool, PairJob{t1, t2, childFiles, scanSide, TouchClock(), std::move(place), nullptr, nullptr});
        return;
    }
    for (const std::string* side : {&t1, &t2})
        if (MayReadAhead(*side)) PostPair(*pool, PairJob{*side, {}, {}, 0, TouchClock(), place, nullptr, nullptr});
}

void ReadSideAhead(const std::string& fileSet) {
    WorkPool* pool = Workers();
    if (!pool || !MayReadAhead(fileSet)) return;
    PostPair(*pool, PairJob{fileSet, {}, {}, 0, TouchClock(), walkPlace, nullptr, nullptr});
}

namespace {

std::atomic<std::uint64_t> hits{0}, misses{0}, done{0};

// Read on the run's thread once the copies into its directories have ended.
// No lock is held here: the read may halt.
std::unique_ptr<FileList> ReadNow(const std::string& fileSet) {
    Effects e;
    for (const std::string& element : SideElements(fileSet)) {
        e.lists.push_back(PathKey(element));
        e.lists.push_back(PathKey(SplitMaskPath(element).Directory));
    }
    WaitForEffects(e);
    return MakeFileList(fileSet);
}

}  // namespace

std::unique_ptr<FileList> TakeList(const std::string& fileSet) {
    RunThreadOnly("TakeList");
    if (auto kept = TakeKeptList(fileSet)) return kept;
    std::optional<Request> request;
    {
        const std::lock_guard<std::mutex> lock(requestsMutex);
        const auto it = requests.find(fileSet);
        if (it != requests.end()) {
            request = it->second;
            requests.erase(it);
        }
    }
    if (!request || !request->reading->claimed.exchange(true)) {
        if (request) ++misses;
        return ReadNow(fileSet);
    }
    bool wasDone = false;
    std::unique_ptr<FileList> list = Wait(*request->reading, wasDone);
    // A worker may have lacked what the run's thread has (descriptors); a
    // link that led nowhere may lead to a file the run has made since.
    if (TouchedSince(list->MyPath, request->clock) || list->ReadResult == ListRead::Unreadable ||
        !list->UnreadableNames.empty()) {
        ++misses;
        return ReadNow(fileSet);
    }
    ++hits;
    if (wasDone) ++done;
    return list;
}

void WaitForReadsUnder(const std::string& dir) {
    std::unique_lock<std::mutex> lock(inFlightMutex);
    inFlightEnded.wait(lock, [&] {
        const auto it = inFlight.lower_bound(dir);
        return it == inFlight.end() || it->compare(0, dir.size(), dir) != 0;
    });
}

ReadAheadCounts CountReadAhead() { return ReadAheadCounts{hits.load(), misses.load(), done.load()}; }

void ForgetList(const std::string& fileSet) {
    const std::lock_guard<std::mutex> lock(requestsMutex);
    ForgetText(fileSet);
}

void ForgetUnder(const std::string& dir) {
    const std::lock_guard<std::mutex> lock(requestsMutex);
    auto it = requests.lower_bound(dir);
    while (it != requests.end() && it->first.compare(0, dir.size(), dir) == 0) Forget(it++);
}

void DropReadAhead() {
    DropKeptLists();
    // A list being read is left to its worker; none waits for it.
    const std::lock_guard<std::mutex> lock(requestsMutex);
    pending.clear();
    for (auto& entry : requests) entry.second.reading->claimed.store(true);
    requests.clear();
}
