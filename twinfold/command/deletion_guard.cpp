#include "twinfold/command/deletion_guard.h"

#include <memory>
#include <optional>

#include "platform/dir_search.h"
#include "platform/file_system.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/run_options.h"
#include "twinfold/command/actions.h"
#include "twinfold/command/invocation.h"
#include "twinfold/command/kept_lists.h"
#include "twinfold/command/mirror.h"
#include "twinfold/command/read_ahead.h"
#include "twinfold/command/recursion.h"
#include "twinfold/command/two_way.h"
#include "twinfold/lists/pair_names.h"
#include "twinfold/lists/file_list.h"
#include "twinfold/lists/found_moves.h"
#include "twinfold/lists/list_paths.h"
#include "twinfold/lists/sync_record.h"
#include "twinfold/lists/versions.h"

namespace {

// Entries of lists kept for the walk: some tens of megabytes at most.
constexpr std::size_t kKeptEntries = std::size_t{1} << 18;

// A pair counts where the walk would act on it (recursion.cpp's read checks).
bool MayTake(const FileList& list, int side, FoundOn found) {
    if (list.ReadResult == ListRead::Complete) return true;
    if (list.ReadResult != ListRead::Missing) return false;
    if (found == FoundOn::Neither) return MissingSideIsEmpty(Plan().Action, side);
    return found != (side == 1 ? FoundOn::Side1 : FoundOn::Side2);
}

struct Names {
    std::vector<std::string> names;
    std::vector<plat::FileIdentity> ids;
};

// The subdirectories the walk would take from a list; nothing when they
// could not be read (the walk then ends there).
std::optional<Names> SubdirsOf(const FileList& list) {
    Names n;
    if (list.SubdirsSeen) {
        n.names = list.Subdirs;
        n.ids = list.SubdirIds;
    } else {
        plat::DirSearch search(list.MyPath + "*");
        plat::DirEntry entry;
        while (search.Next(entry))
            if ((entry.attributes & plat::AttrDirectory) && !(entry.attributes & plat::AttrReparse) &&
                entry.name != "." && entry.name != ".." && !IsVersionsFolder(list.MyPath, entry)) {
                n.names.push_back(entry.name);
                n.ids.push_back(entry.identity);
            }
        const plat::SearchEnd end = search.End();
        if (end != plat::SearchEnd::Complete &&
            !(end == plat::SearchEnd::Missing && list.ReadResult == ListRead::Missing))
            return std::nullopt;
    }
    for (std::size_t i = n.names.size(); i-- > 0;)
        if (SkipsSubdir(n.names[i])) {
            n.names.erase(n.names.begin() + static_cast<long>(i));
            n.ids.erase(n.ids.begin() + static_cast<long>(i));
        }
    return n;
}

bool Holds(const Names& n, const std::string& name, NameRule rule) {
    for (const auto& have : n.names)
        if (SameName(have, name, rule)) return true;
    return false;
}

// What one side holds in the pairs the walk takes, and would lose.
struct SideCount {
    long Entries = 0;  // files and, under "/r", subdirectories
    long Files = 0;
    long Deletions = 0;
};

class Survey {
public:
    // target: the mirror's target side, or 0 for the two-way sync.
    // keep: where the lists go for the walk, or null.
    Survey(int target, KeptLists* keep) : target_(target), keep_(keep) {}

    void Pair(const std::string& t1, const std::string& t2, FoundOn found) {
        PairLists lists = TakePairLists(t1, t2);
        std::unique_ptr<FileList>& list1 = lists.list1;
        std::unique_ptr<FileList>& list2 = lists.list2;
        list1->Counting = list2->Counting = true;
        Count(t1, t2, list1, list2, found);
    }

    SideCount Sides[2];
    std::string Dir1, Dir2;

private:
    void Count(const std::string& t1, const std::string& t2, std::unique_ptr<FileList>& list1,
               std::unique_ptr<FileList>& list2, FoundOn found) {
        if (!MayTake(*list1, 1, found) || !MayTake(*list2, 2, found)) return;
        if (target_ && !MirrorTakesPair(target_, *list1, *list2, found)) return;
        if (found == FoundOn::Neither) {
            Dir1 = list1->MyPath;
            Dir2 = list2->MyPath;
            top_.emplace(TopLevelDirs{plat::DirectoryIdentity(AsDirectory(list1->MyPath)),
                                      plat::DirectoryIdentity(AsDirectory(list2->MyPath))});
            // Without a record the two-way sync deletes nothing.
            if (!target_ && !(record_ = ReadSharedRecord(Dir1, Dir2))) return;
        }
        if (target_) {
            FileList& source = target_ == 2 ? *list1 : *list2;
            FileList& other = target_ == 2 ? *list2 : *list1;
            other.SetAllMarks(0);
            other.Mark(Only, source, PartnerToo::No);
            for (const FileInf& f : other.Files)
                if (f.Marked) {
                    ++Sides[target_ - 1].Deletions;
                    OfferDeleted(other.MyPath + f.Name, f.Size, f.LastWrite);
                }
            source.SetAllMarks(0);
            source.Mark(Only, other, PartnerToo::No);
            for (const FileInf& f : source.Files)
                if (f.Marked) OfferCopied(source.MyPath + f.Name, other.MyPath + f.Name, f.Size, f.LastWrite);
        } else if (record_) {
            const TwoWayDeletions d = CountTwoWayDeletions(*list1, *list2, *record_, PathBelow(list1->MyPath, Dir1));
            Sides[0].Deletions += d.Side1;
            Sides[1].Deletions += d.Side2;
        }
        Sides[0].Files += list1->NFiles();
        Sides[0].Entries += list1->NFiles();
        Sides[1].Files += list2->NFiles();
        Sides[1].Entries += list2->NFiles();
        FileList& l1 = *list1;
        FileList& l2 = *list2;
        // A list kept lives on in the store; one not kept needs only its
        // subdirectories from here on.
        if (!keep_ || !keep_->Keep(t1, list1)) l1.ReleaseEntries();
        if (!keep_ || !keep_->Keep(t2, list2)) l2.ReleaseEntries();
        if (Options().Recurse) Below(t1, l1, l2);
    }

    void Below(const std::string& t1, FileList& list1, FileList& list2) {
        const std::string childFiles = ChildFileSet(t1, list1);
        const auto names1 = SubdirsOf(list1);
        if (!names1) return;
        Sides[0].Entries += static_cast<long>(names1->names.size());
        Side(list1, list2, *names1, nullptr, childFiles);
        const auto names2 = SubdirsOf(list2);
        if (!names2) return;
        Sides[1].Entries += static_cast<long>(names2->names.size());
        Side(list2, list1, *names2, &*names1, childFiles);
    }
    // The subdirectory pairs found by one side's scan; those of side 1 come
    // first, and side 2's scan leaves them out.
    void Side(const FileList& scan, const FileList& other, const Names& names, const Names* side1Names,
              const std::string& childFiles) {
        const bool scansSide1 = side1Names == nullptr;
        const FileList& list1 = scansSide1 ? scan : other;
        const FileList& list2 = scansSide1 ? other : scan;
        const plat::DirectoryIdentity& otherTop = scansSide1 ? top_->Side2 : top_->Side1;
        struct Child {
            std::string name;
            plat::FileIdentity id;
        };
        std::vector<Child> children;
        // The lists are read ahead by the workers as the walk has them read.
        ChildWalk walk(list1.MyPath, list2.MyPath, childFiles, scansSide1 ? 1 : 2,
                       scansSide1 ? ChildWalk::Scan::First : ChildWalk::Scan::AfterSide1);
        for (std::size_t i = 0; i < names.names.size(); ++i) {
            const std::string& name = names.names[i];
            if (side1Names && Holds(*side1Names, name, list1.Names)) continue;
            walk.Add(name, name);
            children.push_back(Child{name, names.ids[i]});
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            walk.Look(i);
            const Child& c = children[i];
            // A directory link on the other side is never walked, nor a side
            // nested in the other.
            const auto attributes = plat::GetAttributes(other.MyPath + c.name);
            if (otherTop.SameAs(scan.MyPath + c.name, c.id) || (attributes && (*attributes & plat::AttrReparse))) {
                walk.Skip(i);
                continue;
            }
            const ChildWalk::Step step = walk.StepInto(i);
            Pair(walk.At(i).t1, walk.At(i).t2, scansSide1 ? FoundOn::Side1 : FoundOn::Side2);
        }
    }

    int target_;
    KeptLists* keep_;
    std::optional<TopLevelDirs> top_;
    const SyncRecord* record_ = nullptr;
};

DeletionCount Against(const SideCount& source, const SideCount& target) {
    return DeletionCount{source.Entries, target.Files, target.Deletions};
}

std::string Files(long n) { return std::to_string(n) + (n == 1 ? " file" : " files"); }

}  // namespace

std::string GuardMessage(const std::string& action, const std::string& sourceDir, const std::string& targetDir,
                         const DeletionCount& count) {
    const std::string go = "; /force lets it go ahead.";
    const std::string some = count.Deletions == count.TargetFiles
                                 ? "the " + Files(count.Deletions)
                                 : std::to_string(count.Deletions) + " of the " + Files(count.TargetFiles);
    if (count.Deletions > 0 && count.SourceEntries == 0)
        return action + " found nothing in " + sourceDir + " and would delete " + some + " of " + targetDir + go;
    if (count.Deletions > 10 && count.Deletions * 2 > count.TargetFiles)
        return action + " would delete " + some + " of " + targetDir + go;
    return {};
}

void GuardDeletions(int target, const std::vector<GuardedPair>& pairs) {
    // Under "/force" the survey is only for the moves it finds.
    if (Options().Force && !Options().FindMoves) return;
    // The walk takes the first pair's lists as read here: it follows at once.
    // A versions folder made before the walk is a change the touches miss.
    KeptLists kept(kKeptEntries);
    for (const GuardedPair& pair : pairs) {
        UsePairNames(pair.Names);
        const bool keeps = &pair == &pairs.front() && !KeepsVersions();
        Survey survey(target, keeps ? &kept : nullptr);
        survey.Pair(pair.T1, pair.T2, FoundOn::Neither);
        DropReadAhead();
        if (target) {
            survey.Sides[target - 1].Deletions -= SettleFoundMoves();
        } else {
            survey.Sides[0].Deletions -= SettleFoundMoves(1);
            survey.Sides[1].Deletions -= SettleFoundMoves(2);
        }
        const std::string& action = Plan().Action;
        const SideCount* s = survey.Sides;
        std::string message;
        if (target != 1) message = GuardMessage(action, survey.Dir1, survey.Dir2, Against(s[0], s[1]));
        if (message.empty() && target != 2) message = GuardMessage(action, survey.Dir2, survey.Dir1, Against(s[1], s[0]));
        if (!message.empty() && !Options().Force) RunAbort(message);
    }
    KeepForWalk(std::move(kept));
}
