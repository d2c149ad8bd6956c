#include "twinfold/command/two_way.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/file_system.h"
#include "platform/path.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/progress.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/run_totals.h"
#include "twinfold/base/text_helpers.h"
#include "twinfold/command/simple_action.h"
#include "twinfold/lists/compare_dates.h"
#include "twinfold/lists/dir_touches.h"
#include "twinfold/lists/disk_file_ops.h"
#include "twinfold/lists/file_list.h"
#include "twinfold/lists/found_moves.h"
#include "twinfold/lists/sync_record.h"

namespace {

// Both sides' records as read once, for the guard's survey and the pair's
// start alike.
struct Loaded {
    std::string top1, top2;
    RecordRead read1 = RecordRead::Absent, read2 = RecordRead::Absent;
    SyncRecord r1, r2;
    int shared = 0;  // the side whose record both share, or 0
};

struct State {
    bool active = false;
    std::string top1, top2;
    bool firstRun = true;
    SyncRecord old, next;
    std::unordered_set<std::string> oldDirs;  // every directory below the top that holds an entry
    std::string stamp;
    std::unique_ptr<Loaded> loaded;
};

// Never destroyed: the records of a large tree would cost the run's end
// their freeing.
State& S() {
    static State* const state = new State;
    return *state;
}

// The run's date and time, in names: the first call fixes it.
const std::string& Stamp() {
    State& s = S();
    if (s.stamp.empty()) {
        const std::time_t t = std::time(nullptr);
        char text[32] = "";
        if (const std::tm* local = std::localtime(&t)) std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", local);
        s.stamp = text;
    }
    return s.stamp;
}

// The directory of a list below its top-level side, "/" between names and
// after the last one; "" for the top.
std::string Below(const FileList& list, const std::string& top) { return PathBelow(list.MyPath, top); }

bool Alike(const FileInf& a, const FileInf& b) { return a.Size == b.Size && CompareDates(a, b) == 0; }

RecordEntry EntryOf(const FileInf& f) { return RecordEntry{f.Size, f.LastWrite.ticks}; }

bool ChangedSince(const FileInf& f, const RecordEntry& r) {
    FileInf then;
    then.Size = r.Size;
    then.LastWrite.ticks = r.Ticks;
    return !Alike(f, then);
}

// "a.txt" as "a.conflict-<stamp>.txt"; a dot that begins the name starts no
// extension.
std::string ConflictName(const std::string& name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) dot = name.size();
    return name.substr(0, dot) + ".conflict-" + Stamp() + name.substr(dot);
}

// What the pair does with one name.
enum class Step { Keep, Copy1, Copy2, Delete1, Delete2, Conflict };

struct Plan {
    Step step = Step::Keep;
    int i1 = -1, i2 = -1;  // the entries on either side, -1 where absent
    bool wins1 = true;     // a conflict: side 1's file is the newer
    bool copiedBack = false;
};

const RecordEntry* Find(const SyncRecord& record, const std::string& key) {
    const auto it = record.Files.find(key);
    return it == record.Files.end() ? nullptr : &it->second;
}

const RecordEntry* Known(const std::string& key) {
    const State& s = S();
    return s.firstRun ? nullptr : Find(s.old, key);
}

// What a pair does with a name, against its entry in the record (none: new
// on both sides, or the first run).
Plan Decide(const FileInf* f1, const FileInf* f2, const RecordEntry* r, bool firstRun) {
    Plan p;
    if (f1 && f2) {
        if (Alike(*f1, *f2)) return p;
        const int dates = CompareDates(*f1, *f2);
        if (firstRun) {
            p.step = dates == 0 ? Step::Conflict : dates < 0 ? Step::Copy1 : Step::Copy2;
        } else {
            const bool c1 = !r || ChangedSince(*f1, *r), c2 = !r || ChangedSince(*f2, *r);
            p.step = c1 && !c2 ? Step::Copy1 : c2 && !c1 ? Step::Copy2 : Step::Conflict;
        }
        p.wins1 = dates <= 0;
        return p;
    }
    const FileInf* f = f1 ? f1 : f2;
    const bool one = f1 != nullptr;
    if (!r || firstRun) {
        p.step = one ? Step::Copy1 : Step::Copy2;
    } else if (ChangedSince(*f, *r)) {
        p.step = one ? Step::Copy1 : Step::Copy2;
        p.copiedBack = true;
    } else {
        p.step = one ? Step::Delete1 : Step::Delete2;
    }
    return p;
}

// The old entry of key goes into the new record; moved, not copied: once a
// pair has decided, its keys are not looked up again.
void KeepOld(const std::string& key) {
    State& s = S();
    if (s.firstRun) return;
    auto node = s.old.Files.extract(key);
    if (!node) return;
    auto put = s.next.Files.insert(std::move(node));
    if (!put.inserted) put.position->second = put.node.mapped();
}

// The new record's entry of key, in the old one's place where it had one.
void Note(const std::string& key, const RecordEntry& now) {
    State& s = S();
    auto node = s.firstRun ? decltype(s.old.Files)::node_type{} : s.old.Files.extract(key);
    if (!node) {
        s.next.Files[key] = now;
        return;
    }
    node.mapped() = now;
    auto put = s.next.Files.insert(std::move(node));
    if (!put.inserted) put.position->second = now;
}

Disk_FileList& OnDisk(FileList& list) {
    auto* disk = dynamic_cast<Disk_FileList*>(&list);
    if (!disk) RunAbort("Unrecognized action: TwoWay");
    return *disk;
}

// Each name of a pair once: its entry on either side (-1 where absent), or
// left alone (a name that pairs with two, or that could not be read).
template <class Visit, class Alone>
void EachName(FileList& l1, FileList& l2, Visit visit, Alone alone) {
    l1.SetAllMarks(0);
    l2.SetAllMarks(0);
    l1.PairWith(l2);
    l2.PairWith(l1);
    for (int i = 0; i < l1.NFiles(); ++i) {
        const FileInf& f = l1.Files[static_cast<std::size_t>(i)];
        const FileInf* partner = l1.PartnerOf(f);
        if (f.LeftAlone || (partner && partner->LeftAlone) || l2.HasUnreadable(f.Name))
            alone(f.Name);
        else
            visit(i, partner ? f.Partner : -1);
    }
    for (int i = 0; i < l2.NFiles(); ++i) {
        const FileInf& f = l2.Files[static_cast<std::size_t>(i)];
        if (l2.PartnerOf(f)) continue;
        if (f.LeftAlone || l1.HasUnreadable(f.Name))
            alone(f.Name);
        else
            visit(-1, i);
    }
}

const FileInf* EntryAt(const FileList& list, int i) {
    return i < 0 ? nullptr : &list.Files[static_cast<std::size_t>(i)];
}

bool StillThere(const std::string& path) { return Options().DryRun || plat::GetAttributes(path).has_value(); }

class PairSync {
public:
    PairSync(FileList& l1, FileList& l2) : l1_(l1), l2_(l2), rel_(Below(l1, S().top1)) {}

    void Run() {
        Choose();
        Conflicts();
        // Deletions before the copies: they would wait for the copies into
        // their directories, and the walk with them.
        Deletions(l1_, Step::Delete1);
        Deletions(l2_, Step::Delete2);
        Copies(l1_, l2_, Step::Copy1);
        Copies(l2_, l1_, Step::Copy2);
        ConflictCopies();
        Record();
    }

private:
    // One buffer for every key of the pair: a lookup allocates nothing. The
    // key is good until the next call.
    const std::string& Key(const std::string& name) {
        key_.assign(rel_);
        key_ += name;
        return key_;
    }

    void Choose() {
        const bool firstRun = S().firstRun;
        EachName(
            l1_, l2_,
            [&](int i1, int i2) {
                const FileInf* f1 = EntryAt(l1_, i1);
                const FileInf* f2 = EntryAt(l2_, i2);
                Plan p = Decide(f1, f2, Known(Key(f1 ? f1->Name : f2->Name)), firstRun);
                p.i1 = i1;
                p.i2 = i2;
                plans_.push_back(p);
            },
            [&](const std::string& name) { KeepOld(Key(name)); });
    }

    FileInf& E1(const Plan& p) { return l1_.Files[static_cast<std::size_t>(p.i1)]; }
    FileInf& E2(const Plan& p) { return l2_.Files[static_cast<std::size_t>(p.i2)]; }

    // The older file of each conflict moves aside under its conflict name;
    // the newer is then copied over the name it left.
    void Conflicts() {
        for (Plan& p : plans_) {
            if (p.step != Step::Conflict) continue;
            FileList& loserList = p.wins1 ? l2_ : l1_;
            const FileInf& loser = p.wins1 ? E2(p) : E1(p);
            const FileList& winnerList = p.wins1 ? l1_ : l2_;
            const FileInf& winner = p.wins1 ? E1(p) : E2(p);
            const std::string from = loserList.MyPath + loser.Name;
            const std::string aside = loserList.MyPath + ConflictName(loser.Name);
            WaitForEffects(Effects{.writes = {PathKey(from), PathKey(aside)}}, Removes::Yes);
            if (!Options().DryRun) {
                NoteTouched(loserList.MyPath);
                if (!plat::MoveOneFile(from, aside, std::nullopt)) {
                    RunError("Could not rename " + from + " to " + aside);
                    p.step = Step::Keep;
                    KeepOld(Key(loser.Name));
                    continue;
                }
            }
            RunWarning("Conflict: " + winnerList.MyPath + winner.Name + " and " + from +
                       " both changed; the older is kept as " + aside);
            p.step = p.wins1 ? Step::Copy1 : Step::Copy2;
            p.copiedBack = false;
            conflicts_.push_back(&p - plans_.data());
        }
    }

    void Copies(FileList& from, FileList& to, Step step) {
        const bool one = step == Step::Copy1;
        bool any = false;
        from.SetAllMarks(0);
        for (const Plan& p : plans_) {
            if (p.step != step) continue;
            const FileInf& f = one ? E1(p) : E2(p);
            if (p.copiedBack)
                RunWarning("Changed " + from.MyPath + f.Name + " is copied back to " + to.MyPath +
                           ", where it was deleted");
            from.MarkEntry(one ? p.i1 : p.i2);
            any = true;
        }
        if (!any) return;
        from.PairWith(to);
        // The record hears of each copy when it is taken in: the pass does not
        // wait for its copies, and a copy not made keeps the old entry.
        auto keys = std::make_shared<std::unordered_map<int, std::pair<std::string, RecordEntry>>>();
        for (const Plan& p : plans_)
            if (p.step == step) {
                const FileInf& f = one ? E1(p) : E2(p);
                (*keys)[one ? p.i1 : p.i2] = {Key(f.Name), EntryOf(f)};
                KeepOld(Key(f.Name));
            }
        OnDisk(from).CopyEntries(to.MyPath, plat::Flush::No, CopiedFlags::Dropped, [keys](int i, bool ok) {
            const auto it = keys->find(i);
            if (it == keys->end()) return;
            if (ok) Note(it->second.first, it->second.second);
        });
        from.SetAllMarks(0);
    }

    // The older file of a conflict, now under its conflict name on one side,
    // is copied to the other.
    void ConflictCopies() {
        for (std::size_t k : conflicts_) {
            const Plan& p = plans_[k];
            const FileList& loserList = p.wins1 ? l2_ : l1_;
            const FileList& otherList = p.wins1 ? l1_ : l2_;
            const FileInf& loser = p.wins1 ? E2(p) : E1(p);
            const std::string name = ConflictName(loser.Name);
            if (loser.Size <= 0) {
                conflictCopied_.push_back(true);
                continue;
            }
            const bool ok = DiskFileCopy(loserList.MyPath, name, otherList.MyPath);
            if (ok) NoteFileDone(FileDone::Copied, static_cast<std::uint64_t>(loser.Size));
            conflictCopied_.push_back(ok);
        }
    }

    void Deletions(FileList& list, Step step) {
        bool any = false;
        list.SetAllMarks(0);
        for (const Plan& p : plans_)
            if (p.step == step) {
                list.MarkEntry(step == Step::Delete1 ? p.i1 : p.i2);
                any = true;
            }
        if (any) list.Delete();
        list.SetAllMarks(0);
    }

    // The new record's entries of this pair: what both sides now hold alike;
    // where a step was not carried out, what the old record said.
    void Record() {
        SyncRecord& next = S().next;
        std::size_t conflict = 0;
        for (const Plan& p : plans_) {
            const FileInf* f1 = p.i1 >= 0 ? &E1(p) : nullptr;
            const FileInf* f2 = p.i2 >= 0 ? &E2(p) : nullptr;
            const bool wasConflict = conflict < conflicts_.size() && conflicts_[conflict] == static_cast<std::size_t>(&p - plans_.data());
            if (wasConflict) {
                const FileInf& loser = p.wins1 ? *f2 : *f1;
                if (conflictCopied_[conflict]) next.Files[Key(ConflictName(loser.Name))] = EntryOf(loser);
                ++conflict;
            }
            const std::string& key = Key(f1 ? f1->Name : f2->Name);
            switch (p.step) {
            case Step::Keep:
                if (f1 && f2 && Alike(*f1, *f2)) Note(key, EntryOf(*f1));
                else KeepOld(key);
                break;
            case Step::Copy1:
            case Step::Copy2:
                break;  // told by the copy itself

            case Step::Delete1:
                if (StillThere(l1_.MyPath + f1->Name)) KeepOld(key);
                break;
            case Step::Delete2:
                if (StillThere(l2_.MyPath + f2->Name)) KeepOld(key);
                break;
            case Step::Conflict:
                KeepOld(key);
                break;
            }
        }
    }

    FileList& l1_;
    FileList& l2_;
    std::string rel_, key_;
    std::vector<Plan> plans_;
    std::vector<std::size_t> conflicts_;
    std::vector<bool> conflictCopied_;
};

// The record both sides share: one run's on both, or, where a run ended
// between writing side 2's and side 1's, the older (the trees agree with
// either then, and the older is the one that run started from).
const SyncRecord* Shared(const SyncRecord& r1, const SyncRecord& r2) {
    if (r1.Run == r2.Run || r2.Previous == r1.Run) return &r1;
    if (r1.Previous == r2.Run) return &r2;
    return nullptr;
}

// One run's record is one text on both sides: it is parsed once.
std::unique_ptr<Loaded> Load(const std::string& top1, const std::string& top2) {
    auto l = std::make_unique<Loaded>();
    l->top1 = top1;
    l->top2 = top2;
    std::string t1, t2;
    l->read1 = ReadSyncRecordText(top1, t1);
    l->read2 = ReadSyncRecordText(top2, t2);
    if (l->read1 == RecordRead::Read && !ParseRecord(t1, l->r1)) l->read1 = RecordRead::Unreadable;
    if (l->read2 == RecordRead::Read) {
        if (l->read1 == RecordRead::Read && t1 == t2) {
            l->r2.Run = l->r1.Run;
            l->r2.Previous = l->r1.Previous;
        } else if (!ParseRecord(t2, l->r2)) {
            l->read2 = RecordRead::Unreadable;
        }
    }
    if (l->read1 == RecordRead::Read && l->read2 == RecordRead::Read) {
        const SyncRecord* shared = Shared(l->r1, l->r2);
        l->shared = shared == &l->r1 ? 1 : shared == &l->r2 ? 2 : 0;
    }
    return l;
}

SyncRecord* SharedOf(Loaded& l) { return l.shared == 1 ? &l.r1 : l.shared == 2 ? &l.r2 : nullptr; }

}  // namespace

std::string PathBelow(const std::string& dir, const std::string& top) {
    std::string rel = dir.size() > top.size() ? dir.substr(top.size()) : std::string();
    for (char& c : rel)
        if (plat::IsSeparator(c)) c = '/';
    return rel;
}

const SyncRecord* ReadSharedRecord(const std::string& top1, const std::string& top2) {
    State& s = S();
    s.loaded = Load(top1, top2);
    return SharedOf(*s.loaded);
}

TwoWayDeletions CountTwoWayDeletions(FileList& list1, FileList& list2, const SyncRecord& record,
                                     const std::string& below) {
    TwoWayDeletions d;
    std::string key = below;
    EachName(
        list1, list2,
        [&](int i1, int i2) {
            const FileInf* f1 = EntryAt(list1, i1);
            const FileInf* f2 = EntryAt(list2, i2);
            key.resize(below.size());
            key += f1 ? f1->Name : f2->Name;
            const Plan p = Decide(f1, f2, Find(record, key), false);
            d.Side1 += p.step == Step::Delete1 ? 1 : 0;
            d.Side2 += p.step == Step::Delete2 ? 1 : 0;
            // A file new on one side may be one that moved there from a name
            // the other side would delete.
            if (p.step == Step::Delete1) OfferDeleted(list1.MyPath + f1->Name, f1->Size, f1->LastWrite, 1);
            if (p.step == Step::Delete2) OfferDeleted(list2.MyPath + f2->Name, f2->Size, f2->LastWrite, 2);
            if (p.step == Step::Copy1 && !f2 && !p.copiedBack)
                OfferCopied(list1.MyPath + f1->Name, list2.MyPath + f1->Name, f1->Size, f1->LastWrite, 2);
            if (p.step == Step::Copy2 && !f1 && !p.copiedBack)
                OfferCopied(list2.MyPath + f2->Name, list1.MyPath + f2->Name, f2->Size, f2->LastWrite, 1);
        },
        [](const std::string&) {});
    return d;
}

bool IsTwoWay(const std::string& action) { return EqualNoCase(action, "TwoWay"); }

void StartTwoWay(const FileList& top1, const FileList& top2) {
    State& s = S();
    s.active = true;
    s.top1 = top1.MyPath;
    s.top2 = top2.MyPath;
    s.old = SyncRecord{};
    s.next = SyncRecord{};
    s.oldDirs.clear();
    std::unique_ptr<Loaded> l = std::move(s.loaded);
    if (!l || l->top1 != top1.MyPath || l->top2 != top2.MyPath) l = Load(top1.MyPath, top2.MyPath);
    if (l->read1 == RecordRead::Unreadable) RunError("Could not read " + top1.MyPath + kSyncRecordName);
    if (l->read2 == RecordRead::Unreadable) RunError("Could not read " + top2.MyPath + kSyncRecordName);
    SyncRecord* shared = SharedOf(*l);
    s.firstRun = shared == nullptr;
    if (s.firstRun) return;
    s.old = std::move(*shared);
    s.next.Files.reserve(s.old.Files.size());
    // From each file's directory up, until one noted already: its parents are too.
    std::string dir;
    for (const auto& f : s.old.Files)
        for (std::size_t slash = f.first.rfind('/'); slash != std::string::npos && slash > 0;
             slash = f.first.rfind('/', slash - 1)) {
            dir.assign(f.first, 0, slash + 1);
            if (!s.oldDirs.insert(dir).second) break;
        }
}

void TwoWay(FileList& list1, FileList& list2) {
    PairSync(list1, list2).Run();
}

bool TwoWayRemovesDir(int side, const FileList& list1, const FileList& list2, FoundOn found) {
    const FileList& other = side == 1 ? list2 : list1;
    if (found == FoundOn::Neither || other.ReadResult != ListRead::Missing) return false;
    return S().oldDirs.count(Below(list1, S().top1)) > 0;
}

void EndTwoWay() {
    State& s = S();
    if (!s.active) return;
    s.active = false;
    // Every line of the pair is printed, and so counted, before the count
    // decides.
    SettleJobs();
    if (Options().DryRun || ErrorLinesSoFar() > 0) return;
    s.next.Run = Stamp() + " " + std::to_string(std::rand());
    s.next.Previous = s.firstRun ? "-" : s.old.Run;
    const std::string text = RecordText(s.next);
    if (!WriteSyncRecord(s.top2, text) || !WriteSyncRecord(s.top1, text))
        RunError("Could not write the record " + std::string(kSyncRecordName) + " of " + s.top1 + " and " + s.top2);
}
