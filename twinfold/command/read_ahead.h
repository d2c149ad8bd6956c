// Lists of the pairs that the walk takes next, read by the workers while the
// run's own thread works on the pairs before them: the one seam between the
// walk (recursion.cpp, and the guard's survey) and the read-ahead.
//
// Contract, as the walk sees it:
// - TakePairLists(t1, t2): both lists of a pair of side texts as
//   MakeFileList would make them now: a list read ahead when its directory
//   was not touched by the run since the request (no copy, move, delete,
//   directory made or removed there, and no work into it still out; a list
//   asked for by a worker counts from its parent's request), else a list
//   read now. A side not asked for is read by a worker while this thread
//   reads the other; a read ahead that no worker started is taken back and
//   done here.
// - AskFirstChildren(list1, list2, childFiles, scanSide): the pair's first
//   subdirectory pairs of the scanned side (1 or 2; 0 asks for nothing), to
//   be read while the pair's own files are marked and acted on. Workers,
//   once they have read a pair, make the same guess for its own first
//   subdirectory pairs from a quick look at the scanned side, and so on
//   down: the guess is FirstChildren, made in one place.
// - ChildWalk: the subdirectory pairs one scan of a pair gives, in the order
//   the walk takes them, their side texts made as ChildSideText makes them.
//   Look(i) asks for pair i and the pairs just after it; Skip(i) forgets a
//   pair the walk leaves out, and what was asked below it; StepInto(i) is
//   the walk being in pair i while the step it answers lives. When the
//   ChildWalk ends, what was asked below its directories and not taken is
//   forgotten. The pairs of a scan of side 2 after side 1's
//   (Scan::AfterSide1) come after all of side 1's, and no worker goes below
//   them.
// - Workers read the waiting pairs in the order the walk will take them, so
//   the lists of a pair the walk goes down into are mostly read before it
//   gets there. Nothing is asked without workers, for a side text of several
//   masks (their reading can halt), for a text asked for already, or while
//   as many lists as the bound allows are waiting.
// - DropReadAhead() forgets every list not taken (at the end of a top-level
//   pair: the next pair may write where this one read).
// - ChildSideText(dir, name, childFiles): the side text of the subdirectory
//   name of a list's directory dir (MyPath), as the walk and the read-ahead
//   both make it: a text read ahead is found only under the same bytes.
// - CountReadAhead(): how many lists were taken as read ahead (hits), how
//   many of those were read before the walk came to them (done), and how
//   many were read again although they were asked for (misses).
//
// Threads: every call here is the run thread's (WaitForReadsUnder too); the
// workers only run the reads ReadAhead gives them. ReadAhead is the engine's part; the calls are
// doors to the one installed (installed_part.h). Without one nothing is read
// ahead and every list is read when it is taken.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "twinfold/base/installed_part.h"

class FileList;
class WorkPool;

struct PairLists {
    std::unique_ptr<FileList> list1, list2;
};
PairLists TakePairLists(const std::string& t1, const std::string& t2);
void AskFirstChildren(const FileList& list1, const FileList& list2, const std::string& childFiles, int scanSide);

struct PairTexts {
    std::string t1, t2;
};

class ReadAhead;

class ChildWalk {
public:
    enum class Scan { First, AfterSide1 };
    // dir1, dir2: the pair's directories (MyPath); scanSide: the side scanned.
    ChildWalk(std::string dir1, std::string dir2, std::string childFiles, int scanSide, Scan scan);
    ~ChildWalk();
    ChildWalk(const ChildWalk&) = delete;
    ChildWalk& operator=(const ChildWalk&) = delete;

    // The pair of the subdirectory spelt name1 on side 1 and name2 on side 2.
    void Add(const std::string& name1, const std::string& name2);
    std::size_t Size() const { return pairs_.size(); }
    const PairTexts& At(std::size_t i) const { return pairs_[i]; }
    // The walk takes pair i under another spelling on one side.
    void Respell(std::size_t i, int side, const std::string& name);
    void Look(std::size_t i);
    void Skip(std::size_t i);

    class Step {
    public:
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        friend class ChildWalk;
        Step(ReadAhead* ahead, std::uint32_t index);
        ReadAhead* ahead_;
    };
    Step StepInto(std::size_t i);

private:
    std::uint32_t IndexOf(std::size_t i) const;

    ReadAhead* ahead_;
    const std::string dir1_, dir2_, childFiles_;
    const int chainFrom_;
    const Scan scan_;
    std::vector<PairTexts> pairs_;
};

std::string ChildSideText(const std::string& dir, const std::string& name, const std::string& childFiles);
// The guess of a pair's next pairs: the first of the scanned side's
// subdirectory names, as side texts of both sides.
std::vector<PairTexts> FirstChildren(const std::vector<std::string>& names, const std::string& dir1,
                                     const std::string& dir2, const std::string& childFiles);
void DropReadAhead();
// Waits until no worker reads a text in dir (a directory with its final
// separator) or below it, a list or a quick look at its names: such a
// directory cannot be removed on Windows while it is read.
void WaitForReadsUnder(const std::string& dir);
struct ReadAheadCounts {
    std::uint64_t hits, misses, done;
};
ReadAheadCounts CountReadAhead();

class ReadAhead {
public:
    ReadAhead();
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    PairLists TakePair(const std::string& t1, const std::string& t2);
    void AskPair(const std::string& t1, const std::string& t2, const std::string& childFiles, int scanSide,
                 std::uint32_t index);
    void Forget(const std::string& fileSet);
    void ForgetUnder(const std::string& dir);
    void Drop();
    void WaitForReadsUnder(const std::string& dir);
    ReadAheadCounts Counts() const;

private:
    friend class ChildWalk;
    friend class ReadingNow;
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
    // A pair's place in the walk: the index of each subdirectory pair on the
    // way down from the top-level pair. The walk takes pairs in the order of
    // their places (a pair before its subdirectories, those before its next
    // sibling), and the workers read the waiting pairs in that order too.
    using Place = std::vector<std::uint32_t>;
    struct PairJob {
        std::string t1, t2, childFiles;
        int scanSide;
        std::uint64_t clock;
        Place place;
        std::shared_ptr<Reading> r1, r2;
    };

    void AskSide(const std::string& fileSet);
    std::unique_ptr<FileList> TakeList(const std::string& fileSet);
    void PostPair(WorkPool& pool, PairJob job);
    void ReadPair(WorkPool& pool, PairJob& job);
    void ReadFirstPending(WorkPool& pool);
    std::vector<PairJob> ChildPairs(const PairJob& job);
    std::unique_ptr<FileList> Read(Reading* r, const std::string& fileSet);
    bool MakeRoom(const WorkPool& pool, const Place& place);
    bool IsNew(const std::string& fileSet) const;
    std::shared_ptr<Reading> Register(const std::string& fileSet, std::uint64_t clock);
    void ForgetText(const std::string& fileSet);

    // The requests not yet taken, by side text, and the pairs asked for and
    // not yet started, by place; workers add to them.
    std::mutex requestsMutex_;
    std::map<std::string, Request> requests_;
    std::multimap<Place, PairJob> pending_;
    // Where the walk is, on the run's own thread.
    Place walkPlace_;
    // The side texts and directories that workers are reading now: a
    // directory being read cannot be removed on Windows (a sharing violation).
    std::mutex inFlightMutex_;
    std::condition_variable inFlightEnded_;
    std::multiset<std::string> inFlight_;
    std::uint64_t hits_ = 0, misses_ = 0, done_ = 0;  // the run's thread only
};
