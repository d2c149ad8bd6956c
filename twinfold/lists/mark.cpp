// Marking by criteria: pairing entries by name, the tests of each match type,
// and the one-list criteria.
#include "twinfold/lists/mark.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/time_steps.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/text_helpers.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/work_pool.h"
#include "twinfold/lists/compare_ahead.h"
#include "twinfold/lists/compare_dates.h"
#include "twinfold/lists/dir_touches.h"
#include "twinfold/lists/disk_file_compare.h"
#include "twinfold/lists/file_list.h"

namespace {

struct Pair {
    const FileInf& a;
    const FileInf& b;

    bool SameSize() const { return a.Size == b.Size; }
    bool SameDate() const { return CompareDates(a, b) == 0; }
    bool SizeGate() const {
        return Options().CtrlZ ? std::llabs(a.Size - b.Size) <= 1 : SameSize();
    }
};

enum class Verdict { NotMarked, Marked, MarkedWithPartner };

Verdict Mark(bool test) { return test ? Verdict::Marked : Verdict::NotMarked; }
Verdict MarkBoth(bool test) { return test ? Verdict::MarkedWithPartner : Verdict::NotMarked; }

// Each test stops as soon as it is decided, so no needless byte comparison
// runs: for the byte tests, the verdict the lists alone decide, if any.
std::optional<Verdict> BeforeBytes(MatchType type, const Pair& p) {
    switch (type) {
        case ByteMatches:
        case ByteMismatches:
            if (!p.SizeGate()) return Verdict::NotMarked;
            break;
        case ExactMatches:
            if (!p.SameDate() || !p.SameSize()) return Verdict::NotMarked;
            break;
        case ExactMismatches:
            if (!p.SameDate() || !p.SizeGate()) return Verdict::MarkedWithPartner;
            break;
        case DateMismatches:
            if (!p.SameSize() || p.SameDate()) return Verdict::NotMarked;
            break;
        default: break;
    }
    return std::nullopt;
}

Verdict AfterBytes(MatchType type, CompareResult r) {
    const bool mismatch = type == ByteMismatches || type == ExactMismatches;
    return MarkBoth(r == (mismatch ? ContentsDiffer : ContentsEqual));
}

Verdict Decide(MatchType type, const Pair& p) {
    switch (type) {
        case Only: return Verdict::NotMarked;
        case Older: return Mark(CompareDates(p.a, p.b) > 0);
        case Newer: return Mark(CompareDates(p.a, p.b) < 0);
        case Longer: return Mark(p.a.Size > p.b.Size);
        case Shorter: return Mark(p.a.Size < p.b.Size);
        case SameLength: return MarkBoth(p.SameSize());
        case DifferentLength: return MarkBoth(!p.SameSize());
        case Matches: return MarkBoth(p.SameDate() && p.SameSize());
        case Nonmatches:
        case Mismatches: return MarkBoth(!p.SameDate() || !p.SameSize());
        default: RunAbort("Unimplemented match type.");
    }
}

void Apply(Verdict v, FileList& mine, int i, FileList& other, int partner, PartnerToo partnerToo) {
    if (v == Verdict::NotMarked) return;
    mine.MarkEntry(i);
    if (v == Verdict::MarkedWithPartner && partnerToo == PartnerToo::Yes) other.MarkEntry(partner);
}

// The contents are compared on a worker, or were compared ahead; the lines
// of the comparison and the verdict are taken in in the order of the pairs.
void CompareInOrder(MatchType type, FileList& mine, int i, FileList& other, PartnerToo partnerToo,
                    std::size_t perBatch, ComparesAhead* ahead) {
    const FileInf& a = mine.Files[static_cast<std::size_t>(i)];
    const int partner = a.Partner;
    const FileInf& b = other.Files[static_cast<std::size_t>(partner)];
    const std::string first = mine.MyPath + a.Name, second = other.MyPath + b.Name;
    const auto sizeA = static_cast<std::uint64_t>(a.Size), sizeB = static_cast<std::uint64_t>(b.Size);
    const bool ctrlZ = Options().CtrlZ;
    const auto takeIn = [=, &mine, &other](const CompareOutcome& outcome) {
        Apply(AfterBytes(type, ReportCompare(first, second, outcome)), mine, i, other, partner, partnerToo);
    };
    if (ahead && ahead->Take(i, partner)) {
        // No work writes these files: their directories were not touched
        // since the comparison was asked for. One that met a file it could not
        // read is made again now: only now is what the run would read.
        DoHere([=] {
            return Retirement([=] {
                CompareOutcome outcome = ahead->Outcome(i);
                if (outcome.result == ContentsUnreadable)
                    outcome = CompareFileContents(first, sizeA, second, sizeB, ctrlZ);
                takeIn(outcome);
            });
        });
        return;
    }
    // Small pairs go to the workers in batches: one costs less to compare
    // than to hand to a worker and back.
    const bool handOut = (sizeA < sizeB ? sizeA : sizeB) >= CompareBlockSize / 16;
    // The lists, and so their held directories, outlive the work.
    const plat::FileAt fileA{mine.HeldDirectory().get(), a.Name, first};
    const plat::FileAt fileB{other.HeldDirectory().get(), b.Name, second};
    auto work = [=] {
        const CompareOutcome outcome = CompareFileContents(fileA, sizeA, fileB, sizeB, ctrlZ);
        return Retirement([=] { takeIn(outcome); });
    };
    const Effects reads{.reads = {PathKey(first), PathKey(second)}};
    if (handOut) HandOut(work, reads);
    else HandOutSmall(work, reads, static_cast<std::size_t>(sizeA < sizeB ? sizeA : sizeB) + 4096, perBatch);
}

// The entries of a list whose names are the same name as the given one.
std::vector<int> SameNamed(const FileList& list, const std::string& name, NameRule rule) {
    std::vector<int> found;
    for (int k = 0; k < list.NFiles(); ++k)
        if (SameName(list.Files[static_cast<std::size_t>(k)].Name, name, rule)) found.push_back(k);
    return found;
}

// One warning for each further spelling of a name in one list.
void LeaveAlone(FileList& list, const std::vector<int>& entries) {
    const FileInf* first = nullptr;
    for (int k : entries) {
        FileInf& f = list.Files[static_cast<std::size_t>(k)];
        if (!first) first = &f;
        else if (f.Name != first->Name && !list.Counting)
            RunWarning(list.MyPath + first->Name + " and " + list.MyPath + f.Name +
                       " differ only in letter case; left alone");
        f.LeftAlone = true;
        f.Partner = -1;
    }
}

}  // namespace

bool IsByteTest(MatchType type) {
    return type == ByteMatches || type == ByteMismatches || type == ExactMatches || type == ExactMismatches ||
           type == DateMismatches;
}

bool ComparesBytes(MatchType type, const FileInf& first, const FileInf& second) {
    return IsByteTest(type) && !BeforeBytes(type, Pair{first, second});
}

// Two spellings in one list would both take one partner: none of them is
// touched, nor the partner.
void FileList::LeaveCaseSiblingsAlone(int index, FileList& other, int partner) {
    const std::string name = Files[static_cast<std::size_t>(index)].Name;
    const std::string otherName = other.Files[static_cast<std::size_t>(partner)].Name;
    LeaveAlone(*this, SameNamed(*this, name, Names));
    LeaveAlone(other, SameNamed(other, otherName, other.Names));
}

// False when the entry stays without a partner.
bool FileList::FindPartner(int i, FileList& other) {
    FileInf& entry = Files[static_cast<std::size_t>(i)];
    if (entry.Partner >= 0) return true;
    const int j = other.FindName(entry.Name);
    if (j < 0) {
        // The other side has a name of this one that it could not read: what
        // it holds may be this file's only other copy, newer or not.
        if (other.HasUnreadable(entry.Name)) entry.LeftAlone = true;
        return false;
    }
    if (HasCaseSibling(i) || other.HasCaseSibling(j)) {
        LeaveCaseSiblingsAlone(i, other, j);
        return false;
    }
    entry.Partner = j;
    other.Files[static_cast<std::size_t>(j)].Partner = i;
    return true;
}

void FileList::PairWith(FileList& other) {
    PairedWith = &other;
    other.PairedWith = this;
    for (int i = 0; i < NFiles(); ++i)
        if (!Files[static_cast<std::size_t>(i)].LeftAlone) FindPartner(i, other);
}

void FileList::Mark(MatchType type, FileList& other, PartnerToo partnerToo) {
    PairedWith = &other;
    other.PairedWith = this;
    bool compared = false;
    // The list's comparisons are waited for before its marks are read: they
    // are spread over every worker.
    const std::size_t perBatch = Workers() ? 1 + Files.size() / Workers()->Threads() : 1;
    if (Ahead && !Ahead->Usable(*this, other)) Ahead.reset();
    ComparesAhead* ahead = IsByteTest(type) ? Ahead.get() : nullptr;
    for (int i = 0; i < NFiles(); ++i) {
        if (Files[static_cast<std::size_t>(i)].LeftAlone) continue;
        if (!FindPartner(i, other)) {
            if (Files[static_cast<std::size_t>(i)].LeftAlone) continue;
            if (type == Only || type == Nonmatches) Apply(Verdict::Marked, *this, i, other, -1, partnerToo);
            continue;
        }
        const int partner = Files[static_cast<std::size_t>(i)].Partner;
        const Pair p{Files[static_cast<std::size_t>(i)], other.Files[static_cast<std::size_t>(partner)]};
        if (!IsByteTest(type)) {
            Apply(Decide(type, p), *this, i, other, partner, partnerToo);
            continue;
        }
        if (const auto v = BeforeBytes(type, p)) {
            Apply(*v, *this, i, other, partner, partnerToo);
        } else {
            CompareInOrder(type, *this, i, other, partnerToo, perBatch, ahead);
            compared = true;
        }
    }
    // The marks are read as soon as this returns. Marks only ever get set, so
    // those decided here need not wait for the work handed out before (the
    // copies of the directories before this one go on meanwhile).
    if (compared) SettleJobs();
}

namespace {

void WarnOfStalePair(const FileList& list1, const FileInf& a, const FileList& list2, const FileInf& b) {
    RunWarning(list1.MyPath + a.Name + " and " + list2.MyPath + b.Name + " differ in size but not in date; left alone");
}

bool OneDateOtherSize(const FileInf& a, const FileInf& b) { return CompareDates(a, b) == 0 && a.Size != b.Size; }

}  // namespace

void LeaveStalePairsAlone(FileList& list1, FileList& list2) {
    list1.PairWith(list2);
    for (FileInf& a : list1.Files) {
        if (a.LeftAlone || a.Partner < 0) continue;
        FileInf& b = list2.Files[static_cast<std::size_t>(a.Partner)];
        if (!OneDateOtherSize(a, b)) continue;
        WarnOfStalePair(list1, a, list2, b);
        a.LeftAlone = b.LeftAlone = true;
    }
}

void MarkSameDateUpdates(FileList& source, FileList& target, UpdateSide side) {
    source.PairWith(target);
    // Asked only for a pair that needs it: most pairs never do.
    std::optional<bool> coarse;
    for (int i = 0; i < source.NFiles(); ++i) {
        FileInf& a = source.Files[static_cast<std::size_t>(i)];
        if (a.LeftAlone || a.Partner < 0) continue;
        FileInf& b = target.Files[static_cast<std::size_t>(a.Partner)];
        if (!OneDateOtherSize(a, b)) continue;
        if (a.LastWrite.ticks >= b.LastWrite.ticks) {
            source.MarkEntry(i);
            continue;
        }
        if (!coarse)
            coarse = plat::TimesInTwoSecondSteps(source.MyPath) || plat::TimesInTwoSecondSteps(target.MyPath);
        if (*coarse) {
            source.MarkEntry(i);
            continue;
        }
        a.LeftAlone = b.LeftAlone = true;
        if (side == UpdateSide::SourceIsFirst) WarnOfStalePair(source, a, target, b);
        else WarnOfStalePair(target, b, source, a);
    }
}

void FileList::MarkUnary(MatchType type) {
    for (int i = 0; i < NFiles(); ++i) {
        const FileInf& entry = Files[static_cast<std::size_t>(i)];
        bool test = false;
        switch (type) {
            case Size0: test = entry.Size == 0; break;
            case NotSize0: test = entry.Size != 0; break;
            case EightDot3: test = IsEightDot3(entry.Name); break;
            case NotEightDot3: test = !IsEightDot3(entry.Name); break;
            default: RunAbort("Unimplemented match type.");
        }
        if (test) MarkEntry(i);
    }
}
