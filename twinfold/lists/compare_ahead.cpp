/*
 * Picks the small same-named pairs of two lists, has the workers compare them, and hands the
 * outcomes to the run's thread. Start builds a ComparesAhead, hangs it on list1 and posts tasks
 * that refer to it weakly. CompareSome and Take contend for each pair's atomic state, so a pair
 * not yet begun goes to just one of them. The caller checks Usable, then Take, and may call
 * Outcome only where Take returned true.
 */
#include "twinfold/lists/compare_ahead.h"

#include "platform/file_io.h"
#include "twinfold/base/installed_part.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/work_pool.h"
#include "twinfold/lists/dir_touches.h"
#include "twinfold/lists/file_list.h"

namespace {

// A pair goes from Queued to Claimed to Done, or from Queued to TakenBack, and never back. Queued
// must stay 0, the value Pair::state starts with.
enum PairState : int { Queued, Claimed, Done, TakenBack };

// Larger pairs are compared in their turn: each keeps the workers busy on
// its own, and reading far ahead would only crowd the cache.
constexpr std::uint64_t SmallPair = CompareBlockSize / 16;
// Pairs of one directory pair, and of all waiting at once: past these the
// walk compares in its turn, as a directory this large gives the workers
// enough to do by itself.
constexpr std::size_t MostPerList = 4096;
constexpr std::size_t MostWaiting = 1 << 14;
// Pairs a worker takes at a time.
constexpr std::size_t PairsPerTask = 8;

std::size_t SmallerSize(const FileInf& a, const FileInf& b) {
    return static_cast<std::size_t>(a.Size < b.Size ? a.Size : b.Size);
}

// The entries of list2 that list1's pair with, as FileList::Mark pairs them,
// where a comparison ahead is worth it; -1 elsewhere.
std::vector<int> PartnersToCompare(const PairCompared& compares, FileList& list1, FileList& list2,
                                   std::size_t& count) {
    // count ends as the number of entries that are not -1; Start sizes pairs_ by it, so the two
    // must agree. Entries after the MostPerList limit keep -1 and are compared in their turn.
    std::vector<int> partner(list1.Files.size(), -1);
    count = 0;
    for (int i = 0; i < list1.NFiles() && count < MostPerList; ++i) {
        const FileInf& a = list1.Files[static_cast<std::size_t>(i)];
        const int j = list2.FindName(a.Name);
        if (j < 0 || list1.HasCaseSibling(i) || list2.HasCaseSibling(j)) continue;
        const FileInf& b = list2.Files[static_cast<std::size_t>(j)];
        // The shorter file decides whether a pair is small, so a tiny file beside a huge one still
        // qualifies if compares takes it.
        if (SmallerSize(a, b) >= SmallPair || !compares(a, b)) continue;
        partner[static_cast<std::size_t>(i)] = j;
        ++count;
    }
    return partner;
}

}  // namespace

void ComparisonsAhead::For(PairCompared c) { compares_ = plat::ReadersBlockReplace() ? PairCompared() : std::move(c); }

ComparesAhead::ComparesAhead(ComparisonsAhead& owner, const FileList& list1, const FileList& list2,
                             std::uint64_t clock, std::size_t n)
    : owner_(owner),
      slotOf_(list1.Files.size(), -1),
      pairs_(new Pair[n]),
      count_(n),
      list1_(&list1),
      list2_(&list2),
      dir1_(list1.MyPath),
      dir2_(list2.MyPath),
      held1_(list1.HeldDirectory()),
      held2_(list2.HeldDirectory()),
      clock_(clock),
      taken_(n, false) {
    // The pairs count as waiting until the destructor runs, even when they are already compared:
    // the limit covers outcomes not yet let go, too.
    owner_.waitingPairs_ += n;
}

ComparesAhead::~ComparesAhead() { owner_.waitingPairs_ -= count_; }

void ComparisonsAhead::Start(FileList& list1, FileList& list2, std::uint64_t clock) {
    WorkPool* pool = Workers();
    if (!compares_ || !pool || list1.ReadResult != ListRead::Complete || list2.ReadResult != ListRead::Complete)
        return;
    std::size_t n = 0;
    const std::vector<int> partner = PartnersToCompare(compares_, list1, list2, n);
    if (n == 0 || waitingPairs_.load() + n > MostWaiting) return;
    auto ahead = std::make_shared<ComparesAhead>(*this, list1, list2, clock, n);
    std::size_t k = 0;
    for (std::size_t i = 0; i < partner.size(); ++i) {
        if (partner[i] < 0) continue;
        const FileInf& a = list1.Files[i];
        const FileInf& b = list2.Files[static_cast<std::size_t>(partner[i])];
        ComparesAhead::Pair& p = ahead->pairs_[k];
        p.first = static_cast<int>(i);
        p.second = partner[i];
        p.size1 = static_cast<std::uint64_t>(a.Size);
        p.size2 = static_cast<std::uint64_t>(b.Size);
        // FileAt gets a bare pointer to the directory; held1_ and held2_ keep it open for as long
        // as a task can use the pair.
        p.file1 = plat::FileAt{ahead->held1_.get(), a.Name, list1.MyPath + a.Name};
        p.file2 = plat::FileAt{ahead->held2_.get(), b.Name, list2.MyPath + b.Name};
        ahead->slotOf_[i] = static_cast<int>(k++);
    }
    list1.Ahead = ahead;
    const std::weak_ptr<ComparesAhead> held = ahead;
    // Half-open ranges, the last one cut at n: 20 pairs give 0 to 8, 8 to 16 and 16 to 20.
    for (std::size_t from = 0; from < n; from += PairsPerTask) {
        const std::size_t to = from + PairsPerTask < n ? from + PairsPerTask : n;
        pool->Post([held, from, to] {
            // The lock keeps the object alive until this group is through, even if list1 drops it
            // meanwhile. A task that starts after that finds nothing and ends.
            if (const auto still = held.lock()) still->CompareSome(from, to);
        });
    }
}

void ComparesAhead::CompareSome(std::size_t from, std::size_t to) {
    const bool ctrlZ = Options().CtrlZ;
    for (std::size_t k = from; k < to; ++k) {
        Pair& p = pairs_[k];
        int expected = Queued;
        if (p.state.compare_exchange_strong(expected, Claimed)) {
            p.outcome = CompareFileContents(p.file1, p.size1, p.file2, p.size2, ctrlZ);
            {
                // Done is stored under the mutex Outcome waits with; otherwise the notification
                // could fall between its check and its sleep and be lost. The outcome is written
                // before, so whoever sees Done may read it.
                const std::lock_guard<std::mutex> lock(mutex_);
                p.state.store(Done);
            }
            done_.notify_all();
            ++owner_.made_;
        }
    }
}

bool ComparesAhead::Usable(const FileList& list1, const FileList& list2) const {
    // The list pointers are only compared, not followed. The paths are compared as well, since the
    // same list object may by now stand for another directory.
    return &list1 == list1_ && &list2 == list2_ && list1.MyPath == dir1_ && list2.MyPath == dir2_ &&
           !TouchedSince(dir1_, clock_) && !TouchedSince(dir2_, clock_);
}

bool ComparesAhead::Take(int entry, int partner) {
    if (entry < 0 || static_cast<std::size_t>(entry) >= slotOf_.size()) return false;
    const int k = slotOf_[static_cast<std::size_t>(entry)];
    if (k < 0 || taken_[static_cast<std::size_t>(k)]) return false;
    // Marked before the state is looked at, so a second Take for the entry returns false whatever
    // the first one gave, and a later marker compares afresh.
    taken_[static_cast<std::size_t>(k)] = true;
    Pair& p = pairs_[k];
    int expected = Queued;
    // If the exchange succeeds, no worker had begun: the pair is now closed to them and the caller
    // compares it. If it fails, the pair is Claimed or Done, and its outcome counts only for the
    // partner it was made with.
    if (p.state.compare_exchange_strong(expected, TakenBack) || p.second != partner) return false;
    ++owner_.taken_;
    return true;
}

CompareOutcome ComparesAhead::Outcome(int entry) {
    Pair& p = pairs_[slotOf_[static_cast<std::size_t>(entry)]];
    std::unique_lock<std::mutex> lock(mutex_);
    // Needs a Take that returned true: a pair taken back never becomes Done, and this would wait
    // forever.
    done_.wait(lock, [&] { return p.state.load() == Done; });
    return p.outcome;
}

namespace {
ComparisonsAhead* Running() { return Installed<ComparisonsAhead>::Get(); }
}  // namespace

void CompareAheadFor(PairCompared compares) {
    if (Running()) Running()->For(std::move(compares));
}

void StartComparesAhead(FileList& list1, FileList& list2, std::uint64_t clock) {
    if (Running()) Running()->Start(list1, list2, clock);
}

ComparedAheadCounts CountComparedAhead() { return Running() ? Running()->Counts() : ComparedAheadCounts{0, 0}; }
