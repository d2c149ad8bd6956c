// Marking by criteria: pairing entries by name, the tests of each match type,
// and the one-list criteria.
#include <cstdlib>

#include "twinfold/base/halt.h"
#include "twinfold/base/text_helpers.h"
#include "twinfold/base/run_options.h"
#include "twinfold/lists/compare_dates.h"
#include "twinfold/lists/disk_file_compare.h"
#include "twinfold/lists/file_list.h"

namespace {

struct Pair {
    const FileList& mine;
    const FileList& other;
    const FileInf& a;
    const FileInf& b;

    bool SameSize() const { return a.Size == b.Size; }
    bool SameDate() const { return CompareDates(a, b) == 0; }
    bool SizeGate() const {
        return Options().CtrlZ ? std::llabs(a.Size - b.Size) <= 1 : SameSize();
    }
    CompareResult Bytes() const { return DiskFileCompare(mine.MyPath + a.Name, other.MyPath + b.Name); }
};

enum class Verdict { NotMarked, Marked, MarkedWithPartner };

Verdict Mark(bool test) { return test ? Verdict::Marked : Verdict::NotMarked; }
Verdict MarkBoth(bool test) { return test ? Verdict::MarkedWithPartner : Verdict::NotMarked; }

// Each test stops as soon as it is decided, so no needless byte comparison runs.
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
        case ByteMatches: return MarkBoth(p.SizeGate() && p.Bytes() == ContentsEqual);
        case ByteMismatches: return MarkBoth(p.SizeGate() && p.Bytes() == ContentsDiffer);
        case ExactMatches:
            return MarkBoth(p.SameDate() && p.SameSize() && p.Bytes() == ContentsEqual);
        case ExactMismatches:
            return MarkBoth(!p.SameDate() || !p.SizeGate() || p.Bytes() == ContentsDiffer);
        case DateMismatches:
            return MarkBoth(p.SameSize() && !p.SameDate() && p.Bytes() == ContentsEqual);
        default: RunAbort("Unimplemented match type.");
    }
}

}  // namespace

void FileList::Mark(MatchType type, FileList& other, PartnerToo partnerToo) {
    for (int i = 0; i < NFiles(); ++i) {
        FileInf& entry = Files[static_cast<std::size_t>(i)];
        if (entry.Partner < 0) {
            const int j = other.FindName(entry.Name);
            if (j >= 0) {
                entry.Partner = j;
                other.Files[static_cast<std::size_t>(j)].Partner = i;
            }
        }
        if (entry.Partner < 0) {
            if (type == Only || type == Nonmatches) MarkEntry(i);
            continue;
        }
        const Verdict v =
            Decide(type, Pair{*this, other, entry, other.Files[static_cast<std::size_t>(entry.Partner)]});
        if (v == Verdict::NotMarked) continue;
        MarkEntry(i);
        if (v == Verdict::MarkedWithPartner && partnerToo == PartnerToo::Yes)
            other.MarkEntry(entry.Partner);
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
