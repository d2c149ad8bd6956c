#include "twinfold/command/read_ahead.h"

#include <chrono>
#include <optional>

#include "platform/dir_search.h"
#include "platform/path.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/run_thread.h"
#include "twinfold/base/text_helpers.h"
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
// Subdirectory pairs asked for after a pair, and the pairs after the one the
// walk looks at.
constexpr std::size_t PairsAsked = 8;

bool MayReadAhead(const std::string& fileSet) {
    if (fileSet.size() >= 2 && fileSet[1] == '@') return false;
    return SideElements(fileSet).size() == 1;
}

// The directory of a side text that the walk made: the text without the
// file set at its end.
std::optional<std::string> DirectoryOf(const std::string& text, const std::string& childFiles) {
    if (text.size() <= childFiles.size() || text.compare(text.size() - childFiles.size(), std::string::npos, childFiles))
        return std::nullopt;
    return text.substr(0, text.size() - childFiles.size());
}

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

ReadAhead* Running() { return Installed<ReadAhead>::Get(); }

}  // namespace

// A text that a worker reads now, for WaitForReadsUnder.
class ReadingNow {
public:
    ReadingNow(ReadAhead& ahead, std::string text) : ahead_(ahead) {
        const std::lock_guard<std::mutex> lock(ahead_.inFlightMutex_);
        at_ = ahead_.inFlight_.insert(std::move(text));
    }
    ~ReadingNow() {
        {
            const std::lock_guard<std::mutex> lock(ahead_.inFlightMutex_);
            ahead_.inFlight_.erase(at_);
        }
        ahead_.inFlightEnded_.notify_all();
    }
    ReadingNow(const ReadingNow&) = delete;
    ReadingNow& operator=(const ReadingNow&) = delete;

private:
    ReadAhead& ahead_;
    std::multiset<std::string>::iterator at_;
};

std::string ChildSideText(const std::string& dir, const std::string& name, const std::string& childFiles) {
    std::string text;
    Join5(text, dir, name, std::string(1, plat::Separator()), childFiles, {});
    return text;
}

std::vector<PairTexts> FirstChildren(const std::vector<std::string>& names, const std::string& dir1,
                                     const std::string& dir2, const std::string& childFiles) {
    std::vector<PairTexts> children;
    for (const std::string& name : names) {
        if (children.size() == PairsAsked) break;
        if (SkipsSubdir(name)) continue;
        children.push_back(PairTexts{ChildSideText(dir1, name, childFiles), ChildSideText(dir2, name, childFiles)});
    }
    return children;
}

ReadAhead::ReadAhead() = default;
ReadAhead::~ReadAhead() = default;

// On a worker: the list, unless the run took the request back.
std::unique_ptr<FileList> ReadAhead::Read(Reading* r, const std::string& fileSet) {
    if (!r || r->claimed.exchange(true)) return nullptr;
    const ReadingNow reading(*this, fileSet);
    auto list = std::make_unique<Disk_FileList>(fileSet);
    list->IndexNames();
    return list;
}

namespace {

template <class Reading>
void Publish(Reading* r, std::unique_ptr<FileList> list) {
    if (!r || !list) return;
    {
        const std::lock_guard<std::mutex> lock(r->mutex);
        r->list = std::move(list);
        r->done = true;
    }
    r->ready.notify_all();
}

// wasDone: whether the list was read before the walk came to take it. An
// interrupt is noticed while the run waits.
template <class Reading>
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

}  // namespace

void ReadAhead::ForgetText(const std::string& fileSet) {
    const auto it = requests_.find(fileSet);
    if (it == requests_.end()) return;
    it->second.reading->claimed.store(true);
    requests_.erase(it);
}

// Under requestsMutex_: when the bound is reached, the waiting pair that the
// walk takes last gives way to one it takes before.
bool ReadAhead::MakeRoom(const WorkPool& pool, const Place& place) {
    if (requests_.size() + 2 <= WaitingPerWorker * pool.Threads()) return true;
    if (pending_.empty()) return false;
    const auto last = std::prev(pending_.end());
    if (!(place < last->first)) return false;
    if (last->second.r1) ForgetText(last->second.t1);
    if (last->second.r2) ForgetText(last->second.t2);
    pending_.erase(last);
    return true;
}

// Under requestsMutex_: whether a side text is still to be asked for.
bool ReadAhead::IsNew(const std::string& fileSet) const {
    return !fileSet.empty() && !requests_.count(fileSet) && !IsKept(fileSet);
}

// Under requestsMutex_: a new request, or null when the text is asked for
// already.
std::shared_ptr<ReadAhead::Reading> ReadAhead::Register(const std::string& fileSet, std::uint64_t clock) {
    if (!IsNew(fileSet)) return nullptr;
    auto reading = std::make_shared<Reading>();
    requests_.emplace(fileSet, Request{reading, clock});
    return reading;
}

// On a worker: the pair's first subdirectory pairs, from a quick look at the
// scanned side's directory, so they are asked for before the pair's own
// lists are read and the workers run ahead of the walk by more than one
// level at a time.
std::vector<ReadAhead::PairJob> ReadAhead::ChildPairs(const PairJob& job) {
    std::vector<PairJob> children;
    if (job.scanSide == 0) return children;
    const auto dir1 = DirectoryOf(job.t1, job.childFiles);
    const auto dir2 = DirectoryOf(job.t2, job.childFiles);
    if (!dir1 || !dir2) return children;
    const std::string& scanned = job.scanSide == 1 ? *dir1 : *dir2;
    std::vector<std::string> names;
    {
        const ReadingNow reading(*this, scanned);
        names = plat::SubdirectoryNamesHint(scanned);
    }
    for (PairTexts& texts : FirstChildren(names, *dir1, *dir2, job.childFiles)) {
        PairJob child{std::move(texts.t1), std::move(texts.t2), job.childFiles, job.scanSide, job.clock, job.place,
                      nullptr, nullptr};
        child.place.push_back(static_cast<std::uint32_t>(children.size()));
        children.push_back(std::move(child));
    }
    return children;
}

void ReadAhead::ReadPair(WorkPool& pool, PairJob& job) {
    if (job.r1 && !job.r1->claimed.load())
        for (PairJob& child : ChildPairs(job)) PostPair(pool, std::move(child));
    std::unique_ptr<FileList> list1 = Read(job.r1.get(), job.t1);
    std::unique_ptr<FileList> list2 = Read(job.r2.get(), job.t2);
    if (list1 && list2) StartComparesAhead(*list1, *list2, job.clock);
    Publish(job.r1.get(), std::move(list1));
    Publish(job.r2.get(), std::move(list2));
}

// On a worker: the pair that the walk will take first of those waiting.
void ReadAhead::ReadFirstPending(WorkPool& pool) {
    PairJob job;
    {
        const std::lock_guard<std::mutex> lock(requestsMutex_);
        if (pending_.empty()) return;
        job = std::move(pending_.begin()->second);
        pending_.erase(pending_.begin());
    }
    ReadPair(pool, job);
}

void ReadAhead::PostPair(WorkPool& pool, PairJob job) {
    {
        const std::lock_guard<std::mutex> lock(requestsMutex_);
        if (!IsNew(job.t1) && !IsNew(job.t2)) return;
        if (!MakeRoom(pool, job.place)) return;
        job.r1 = Register(job.t1, job.clock);
        job.r2 = Register(job.t2, job.clock);
        if (!job.r1 && !job.r2) return;
        Place place = job.place;
        pending_.emplace(std::move(place), std::move(job));
    }
    pool.Post([this, &pool] { ReadFirstPending(pool); });
}

void ReadAhead::AskPair(const std::string& t1, const std::string& t2, const std::string& childFiles, int scanSide,
                        std::uint32_t index) {
    WorkPool* pool = Workers();
    if (!pool) return;
    Place place = walkPlace_;
    place.push_back(index);
    const bool both = MayReadAhead(t1) && MayReadAhead(t2);
    if (both) {
        PostPair(*pool, PairJob{t1, t2, childFiles, scanSide, TouchClock(), std::move(place), nullptr, nullptr});
        return;
    }
    for (const std::string* side : {&t1, &t2})
        if (MayReadAhead(*side)) PostPair(*pool, PairJob{*side, {}, {}, 0, TouchClock(), place, nullptr, nullptr});
}

void ReadAhead::AskSide(const std::string& fileSet) {
    WorkPool* pool = Workers();
    if (!pool || !MayReadAhead(fileSet)) return;
    PostPair(*pool, PairJob{fileSet, {}, {}, 0, TouchClock(), walkPlace_, nullptr, nullptr});
}

std::unique_ptr<FileList> ReadAhead::TakeList(const std::string& fileSet) {
    if (auto kept = TakeKeptList(fileSet)) return kept;
    std::optional<Request> request;
    {
        const std::lock_guard<std::mutex> lock(requestsMutex_);
        const auto it = requests_.find(fileSet);
        if (it != requests_.end()) {
            request = it->second;
            requests_.erase(it);
        }
    }
    if (!request || !request->reading->claimed.exchange(true)) {
        if (request) ++misses_;
        return ReadNow(fileSet);
    }
    bool wasDone = false;
    std::unique_ptr<FileList> list = Wait(*request->reading, wasDone);
    // A worker may have lacked what the run's thread has (descriptors); a
    // link that led nowhere may lead to a file the run has made since.
    if (TouchedSince(list->MyPath, request->clock) || list->ReadResult == ListRead::Unreadable ||
        !list->UnreadableNames.empty()) {
        ++misses_;
        return ReadNow(fileSet);
    }
    ++hits_;
    if (wasDone) ++done_;
    return list;
}

PairLists ReadAhead::TakePair(const std::string& t1, const std::string& t2) {
    AskSide(t2);
    PairLists lists;
    lists.list1 = TakeList(t1);
    lists.list2 = TakeList(t2);
    return lists;
}

void ReadAhead::WaitForReadsUnder(const std::string& dir) {
    std::unique_lock<std::mutex> lock(inFlightMutex_);
    inFlightEnded_.wait(lock, [&] {
        const auto it = inFlight_.lower_bound(dir);
        return it == inFlight_.end() || it->compare(0, dir.size(), dir) != 0;
    });
}

ReadAheadCounts ReadAhead::Counts() const { return ReadAheadCounts{hits_, misses_, done_}; }

void ReadAhead::Forget(const std::string& fileSet) {
    const std::lock_guard<std::mutex> lock(requestsMutex_);
    ForgetText(fileSet);
}

void ReadAhead::ForgetUnder(const std::string& dir) {
    const std::lock_guard<std::mutex> lock(requestsMutex_);
    auto it = requests_.lower_bound(dir);
    while (it != requests_.end() && it->first.compare(0, dir.size(), dir) == 0) {
        it->second.reading->claimed.store(true);
        it = requests_.erase(it);
    }
}

void ReadAhead::Drop() {
    // A list being read is left to its worker; none waits for it.
    const std::lock_guard<std::mutex> lock(requestsMutex_);
    pending_.clear();
    for (auto& entry : requests_) entry.second.reading->claimed.store(true);
    requests_.clear();
}

ChildWalk::ChildWalk(std::string dir1, std::string dir2, std::string childFiles, int scanSide, Scan scan)
    : ahead_(Running()),
      dir1_(std::move(dir1)),
      dir2_(std::move(dir2)),
      childFiles_(std::move(childFiles)),
      chainFrom_(scan == Scan::First ? scanSide : 0),
      scan_(scan) {}

// What workers asked for below here and the walk did not take is stale.
ChildWalk::~ChildWalk() {
    if (!ahead_) return;
    ahead_->ForgetUnder(dir1_);
    ahead_->ForgetUnder(dir2_);
}

void ChildWalk::Add(const std::string& name1, const std::string& name2) {
    pairs_.push_back(PairTexts{ChildSideText(dir1_, name1, childFiles_), ChildSideText(dir2_, name2, childFiles_)});
}

void ChildWalk::Respell(std::size_t i, int side, const std::string& name) {
    (side == 1 ? pairs_[i].t1 : pairs_[i].t2) = ChildSideText(side == 1 ? dir1_ : dir2_, name, childFiles_);
}

// The pairs of a second scan come after the first scan's.
std::uint32_t ChildWalk::IndexOf(std::size_t i) const {
    return static_cast<std::uint32_t>(i) + (scan_ == Scan::AfterSide1 ? (1u << 31) : 0u);
}

void ChildWalk::Look(std::size_t i) {
    if (!ahead_) return;
    for (std::size_t k = i; k < pairs_.size() && k <= i + PairsAsked; ++k)
        ahead_->AskPair(pairs_[k].t1, pairs_[k].t2, childFiles_, chainFrom_, IndexOf(k));
}

void ChildWalk::Skip(std::size_t i) {
    if (!ahead_) return;
    const PairTexts& p = pairs_[i];
    ahead_->Forget(p.t1);
    ahead_->Forget(p.t2);
    for (const std::string* text : {&p.t1, &p.t2})
        if (const auto dir = DirectoryOf(*text, childFiles_)) ahead_->ForgetUnder(*dir);
}

ChildWalk::Step::Step(ReadAhead* ahead, std::uint32_t index) : ahead_(ahead) {
    if (ahead_) ahead_->walkPlace_.push_back(index);
}

ChildWalk::Step::~Step() {
    if (ahead_) ahead_->walkPlace_.pop_back();
}

ChildWalk::Step ChildWalk::StepInto(std::size_t i) { return Step(ahead_, IndexOf(i)); }

PairLists TakePairLists(const std::string& t1, const std::string& t2) {
    RunThreadOnly("TakePairLists");
    if (Running()) return Running()->TakePair(t1, t2);
    PairLists lists;
    lists.list1 = TakeKeptList(t1);
    if (!lists.list1) lists.list1 = ReadNow(t1);
    lists.list2 = TakeKeptList(t2);
    if (!lists.list2) lists.list2 = ReadNow(t2);
    return lists;
}

void AskFirstChildren(const FileList& list1, const FileList& list2, const std::string& childFiles, int scanSide) {
    if (!Running() || scanSide == 0) return;
    const FileList& scan = scanSide == 1 ? list1 : list2;
    if (!scan.SubdirsSeen) return;
    const std::vector<PairTexts> children = FirstChildren(scan.Subdirs, list1.MyPath, list2.MyPath, childFiles);
    for (std::size_t k = 0; k < children.size(); ++k)
        Running()->AskPair(children[k].t1, children[k].t2, childFiles, scanSide, static_cast<std::uint32_t>(k));
}

void DropReadAhead() {
    DropKeptLists();
    if (Running()) Running()->Drop();
}

void WaitForReadsUnder(const std::string& dir) {
    if (Running()) Running()->WaitForReadsUnder(dir);
}

ReadAheadCounts CountReadAhead() { return Running() ? Running()->Counts() : ReadAheadCounts{0, 0, 0}; }
