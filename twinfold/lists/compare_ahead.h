// Byte comparisons of a directory pair read ahead, made by the workers before
// the walk gets to the pair: so that the workers need not run dry at every
// directory while its marks wait for its own comparisons.
//
// Contract:
// - CompareAheadFor(compares): which pairs of entries the run's markers
//   compare byte by byte (an empty function: none). Set before the walk.
//   Nothing is compared ahead without workers, nor where a file open for
//   reading refuses a rename over it (a copy of the run could meet one).
// - StartComparesAhead(list1, list2, clock): on the worker that read both
//   lists of a pair, before the run can see them; clock is the touch clock
//   of the pair's request. The small pairs of same-named entries (as
//   FileList::Mark pairs them) that compares takes are queued for the
//   workers; list1 keeps them (FileList::Ahead).
// - ComparesAhead::Usable(list1, list2) on the run's thread, when list1.Mark
//   is to compare toward list2: false unless they are the lists compared
//   ahead and the run touched neither directory since clock (dir_touches.h);
//   a comparison made ahead stands only under that. Take(entry, partner):
//   whether the pair's comparison was made or is under way ahead; once per
//   pair, and a pair not started yet is taken back (the caller compares it
//   itself). Outcome(entry): its outcome, waited for.
// - The first list is the one holder: once it lets them go (it goes, or
//   they may not stand) the comparisons not started are not made, and those
//   under way end by themselves, their outcomes unused.
// - CountComparedAhead(): how many comparisons were made ahead, and how many
//   of those the marks took.
// - ComparisonsAhead is the engine's part that holds what is compared ahead
//   and the counts; the free calls are doors to the one installed
//   (installed_part.h). Without one nothing is compared ahead.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "twinfold/lists/disk_file_compare.h"

class FileList;
struct FileInf;

using PairCompared = std::function<bool(const FileInf& first, const FileInf& second)>;
struct ComparedAheadCounts {
    std::uint64_t made, taken;
};

class ComparisonsAhead {
public:
    void For(PairCompared compares);
    void Start(FileList& list1, FileList& list2, std::uint64_t clock);
    ComparedAheadCounts Counts() const { return ComparedAheadCounts{made_.load(), taken_.load()}; }

private:
    friend class ComparesAhead;
    PairCompared compares_;  // set before the workers read ahead
    std::atomic<std::size_t> waitingPairs_{0};
    std::atomic<std::uint64_t> made_{0}, taken_{0};
};

void CompareAheadFor(PairCompared compares);
void StartComparesAhead(FileList& list1, FileList& list2, std::uint64_t clock);
ComparedAheadCounts CountComparedAhead();

class ComparesAhead {
public:
    bool Usable(const FileList& list1, const FileList& list2) const;
    bool Take(int entry, int partner);
    CompareOutcome Outcome(int entry);

    ComparesAhead(ComparisonsAhead& owner, const FileList& list1, const FileList& list2, std::uint64_t clock,
                  std::size_t count);
    ~ComparesAhead();
    ComparesAhead(const ComparesAhead&) = delete;
    ComparesAhead& operator=(const ComparesAhead&) = delete;

private:
    friend class ComparisonsAhead;
    struct Pair {
        int first = -1, second = -1;
        std::uint64_t size1 = 0, size2 = 0;
        plat::FileAt file1, file2;
        std::atomic<int> state{0};
        CompareOutcome outcome;
    };
    void CompareSome(std::size_t from, std::size_t to);

    ComparisonsAhead& owner_;
    std::vector<int> slotOf_;  // by entry of list1: its pair, or -1
    std::unique_ptr<Pair[]> pairs_;
    const std::size_t count_;
    const FileList* list1_;
    const FileList* list2_;
    const std::string dir1_, dir2_;
    // Held where a list holds its directory (on a share): the files are
    // opened by name in them.
    const std::shared_ptr<const plat::OpenDirectory> held1_, held2_;
    const std::uint64_t clock_;
    std::vector<bool> taken_;  // the run's thread only
    std::mutex mutex_;
    std::condition_variable done_;
};
