#include "twinfold/command/recursion.h"

#include <iostream>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/case_folding.h"
#include "platform/dir_search.h"
#include "platform/error.h"
#include "platform/path.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/messages.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/progress.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/text_helpers.h"
#include "twinfold/command/actions.h"
#include "twinfold/command/invocation.h"
#include "twinfold/command/markers.h"
#include "twinfold/command/mirror.h"
#include "twinfold/command/read_ahead.h"
#include "twinfold/command/two_way.h"
#include "twinfold/lists/dir_touches.h"
#include "twinfold/lists/disk_file_ops.h"
#include "twinfold/lists/dry_run.h"
#include "twinfold/lists/file_list.h"
#include "twinfold/lists/list_paths.h"
#include "twinfold/lists/pair_names.h"
#include "twinfold/lists/spellings.h"
#include "twinfold/lists/versions.h"

namespace {

// The side whose subdirectories the walk takes first (every pair carries out
// the same action); 0 for a word that is no action.
int ScanSide() {
    const char sides = ActionSides(Plan().Action);
    if (sides == '1' || sides == 'B' || sides == 'b') return 1;
    return sides == '2' ? 2 : 0;
}

void CouldNotRead(const FileList& list) {
    std::string text;
    Join3(text, "Could not read directory ", list.MyPath, list.MyFiles);
    RunErrorBecause(text, list.ReadError);
}

// Whether the pair may act on this side's list: a list that could not be
// read never; a missing directory only where its absence is real.
bool MayActOn(const FileList& list, bool missingIsEmpty) {
    if (list.ReadResult == ListRead::Complete) return true;
    if (list.ReadResult == ListRead::Missing && missingIsEmpty) return true;
    CouldNotRead(list);
    return false;
}

// A listing takes a missing top-level side as empty and says so: a mistyped
// side would otherwise list the other side's files as if they were lost.
void WarnOfMissingSide(const FileList& list) {
    if (list.ReadResult == ListRead::Missing && IsListing(Plan().Action))
        RunWarning2(list.MyPath, " does not exist; taken as empty");
}

bool MissingIsEmpty(int side, FoundOn found) {
    if (found == FoundOn::Neither) return MissingSideIsEmpty(Plan().Action, side);
    // The scan that found the subdirectory showed it there.
    return found != (side == 1 ? FoundOn::Side1 : FoundOn::Side2);
}

// A file reached through a link may be one that the run writes under
// another name, which no declared effect shows: such a pair is taken as one
// thread takes it, its lists read once all the work before it has ended,
// and its own work ended before the walk goes on. True for such a pair.
bool TakeInTurn(std::unique_ptr<FileList>& list1, std::unique_ptr<FileList>& list2, const std::string& t1,
                const std::string& t2) {
    if (!list1->HoldsLinks && !list2->HoldsLinks) return false;
    if (!Workers()) return true;
    SettleJobs();
    list1 = MakeFileList(t1);
    list2 = MakeFileList(t2);
    return true;
}

}  // namespace

void ProcessPair(const std::string& t1, const std::string& t2, const TopLevelDirs* top, FoundOn found) {
    HaltIfInterrupted();
    const RunPlan& plan = Plan();
    PairLists lists = TakePairLists(t1, t2);
    std::unique_ptr<FileList>& list1 = lists.list1;
    std::unique_ptr<FileList>& list2 = lists.list2;
    const bool inTurn = TakeInTurn(list1, list2, t1, t2);
    if (found == FoundOn::Neither) {
        WarnOfMissingSide(*list1);
        WarnOfMissingSide(*list2);
        SetVersionSides(list1->MyPath, list2->MyPath);
    }
    const bool readable1 = MayActOn(*list1, MissingIsEmpty(1, found));
    const bool readable2 = MayActOn(*list2, MissingIsEmpty(2, found));
    if (!readable1 || !readable2) return;
    list1->WarnOfUnreadableNames();
    list2->WarnOfUnreadableNames();
    const int mirror = MirrorTarget(plan.Action);
    if (mirror && !PrepareMirrorPair(mirror, *list1, *list2, found)) return;
    const bool twoWay = IsTwoWay(plan.Action);
    if (twoWay && found == FoundOn::Neither) StartTwoWay(*list1, *list2);
    // The first subdirectory pairs are read while this pair's files are
    // marked and acted on.
    if (Options().Recurse) AskFirstChildren(*list1, *list2, ChildFileSet(t1, *list1), ScanSide());
    if (plan.NModifiers() == 0) {
        list1->SetAllMarks(0);
        list2->SetAllMarks(0);
    } else {
        for (const auto& m : plan.Modifiers) ApplyFileMarker(m, *list1, *list2);
    }
    {
        std::optional<CopiesHere> alone;
        if (inTurn) alone.emplace();
        ImplementAction(plan.Action, *list1, *list2);
    }
    if (inTurn) SettleJobs();
    NotePairDone();
    if (!Options().Recurse) return;
    // Only the subdirectories are needed from here on: memory follows the
    // depth of the walk, not the directories along it.
    list1->ReleaseEntries();
    list2->ReleaseEntries();

    std::optional<TopLevelDirs> own;
    if (!top) {
        own.emplace(TopLevelDirs{plat::DirectoryIdentity(AsDirectory(list1->MyPath)),
                                 plat::DirectoryIdentity(AsDirectory(list2->MyPath))});
        top = &*own;
    }
    const std::string childFiles = ChildFileSet(t1, *list1);
    const char sides = ActionSides(plan.Action);
    if (sides == '1' || sides == 'B' || sides == 'b') {
        // A side that could not be read for its subdirectories ends the walk
        // of this pair: the other side's scan would take its pairs for done.
        if (!RecurseSubdirs(*list1, *list1, *list2, childFiles, *top)) return;
        if (EqualsEither(plan.Action, "Del1", "DelB") ||
            (mirror == 1 && RemovesMirroredDir(mirror, *list1, *list2, found)) ||
            (twoWay && TwoWayRemovesDir(1, *list1, *list2, found)))
            RemoveSideDir(*list1);
    }
    if (sides == '2' || sides == 'B' || sides == 'b') {
        const bool side1Scanned = sides != '2';
        if (RecurseSubdirs(*list2, *list1, *list2, childFiles, *top,
                           side1Scanned ? CommonSubdirs::Skip : CommonSubdirs::Process) &&
            (EqualsEither(plan.Action, "Del2", "DelB") ||
             (mirror == 2 && RemovesMirroredDir(mirror, *list1, *list2, found)) ||
             (twoWay && TwoWayRemovesDir(2, *list1, *list2, found))))
            RemoveSideDir(*list2);
    }
}

std::string ChildFileSet(const std::string& t1, const FileList& list1) {
    const auto elements = SideElements(t1);
    // One mask is passed on as the list took it.
    if (elements.size() == 1) return list1.MyFiles;
    std::string files = IsaDir(elements[0]) ? std::string("*.*") : SplitMaskPath(elements[0]).Mask;
    for (std::size_t i = 1; i < elements.size(); ++i) Append2(files, ";", SplitMaskPath(elements[i]).Mask);
    return files;
}

namespace {

bool IsWalkable(const plat::DirEntry& entry) {
    return (entry.attributes & plat::AttrDirectory) && !(entry.attributes & plat::AttrReparse) &&
           entry.name != "." && entry.name != "..";
}

// The subdirectory names of a scanned side, as the list's own scan noted them
// when it read every name; read again, into again, only when no scan did.
// Nothing when that read failed.
struct Subdirs {
    const std::vector<std::string>& names;
    const std::vector<plat::FileIdentity>& ids;  // unknown where 0
};
struct ReadAgain {
    std::vector<std::string> names;
    std::vector<plat::FileIdentity> ids;
};

std::optional<Subdirs> SubdirsOf(const FileList& scan, const FileList& list1, CommonSubdirs common,
                                 ReadAgain& again) {
    // The subdirectories that side 1 has are left out of a scan of side 2
    // after side 1's, and side 1's recursion touched no other name of side 2.
    if (scan.SubdirsSeen && (common == CommonSubdirs::Process || list1.SubdirsSeen))
        return Subdirs{scan.Subdirs, scan.SubdirIds};
    WaitForEffects(Effects{.lists = {PathKey(scan.MyPath)}});
    plat::DirSearch search(scan.MyPath + "*");
    plat::DirEntry entry;
    while (search.Next(entry))
        if (IsWalkable(entry) && !IsVersionsFolder(scan.MyPath, entry)) {
            again.names.push_back(entry.name);
            again.ids.push_back(entry.identity);
        }
    const plat::SearchEnd end = search.End();
    // A side that was missing when its list was made may still be.
    if (end == plat::SearchEnd::Complete || (end == plat::SearchEnd::Missing && scan.ReadResult == ListRead::Missing))
        return Subdirs{again.names, again.ids};
    CouldNotRead(scan);
    return std::nullopt;
}

std::string WithoutTrailingSeparator(const std::string& path) {
    if (!path.empty() && plat::IsSeparator(path.back())) return path.substr(0, path.size() - 1);
    return path;
}


struct ChildPair {
    std::string name;
    plat::FileIdentity id;
    std::string otherName;  // the other side's spelling of name
};

const FileList& NoSubdirs() {
    static const FileList none(1);
    return none;
}

// The subdirectory names of a list, looked up under its name rule.
class SubdirSet {
public:
    explicit SubdirSet(const FileList& list) : list_(list) {
        for (std::size_t i = 0; i < list.Subdirs.size(); ++i)
            byHash_.emplace(NameHash(list.Subdirs[i], list.Names), i);
    }
    bool Has(const std::string& name) const { return Find(name) >= 0; }
    // The index in the list's Subdirs, or -1.
    long Find(const std::string& name) const {
        const auto range = byHash_.equal_range(NameHash(name, list_.Names));
        for (auto it = range.first; it != range.second; ++it)
            if (SameName(list_.Subdirs[it->second], name, list_.Names)) return static_cast<long>(it->second);
        return -1;
    }

private:
    const FileList& list_;
    std::unordered_multimap<std::uint32_t, std::size_t> byHash_;
};

void Skipping(const std::string& dir1, const std::string& dir2, const std::string& why) {
    std::string text;
    Join5(text, "Skipping ", dir1, " and ", dir2, ": ");
    text += why;
    RunWarning(text);
}

// What the walk knows of the other side of a subdirectory pair: from the
// other side's list where it read every name (a real directory there, with
// its identity where the search tells it), else from the system.
struct OtherSide {
    unsigned attributes = 0;
    plat::FileIdentity id;
};

OtherSide LookAtOtherSide(const FileList& other, const SubdirSet& otherSubdirs, const std::string& name) {
    const long k = other.SubdirsSeen ? otherSubdirs.Find(name) : -1;
    if (k >= 0) return OtherSide{plat::AttrDirectory, other.SubdirIds[static_cast<std::size_t>(k)]};
    return OtherSide{plat::GetAttributes(other.MyPath + name).value_or(0), {}};
}

bool SameIdentity(const plat::FileIdentity& a, const plat::FileIdentity& b) {
    return a.volume == b.volume && a.file == b.file;
}

// A pair whose other side is a directory link, or which is one directory
// seen from both sides, is left alone with a warning: acting on it would
// write through the link, or compare and delete a file with itself.
bool IsSafePair(const std::string& dir1, const std::string& dir2, const std::string& otherDir,
                const OtherSide& other, const plat::FileIdentity& scanned) {
    if (other.attributes & plat::AttrReparse) {
        Skipping(dir1, dir2, otherDir + " is a directory link");
        return false;
    }
    if (!(other.attributes & plat::AttrDirectory)) return true;
    const bool same = scanned.Known() && other.id.Known() ? SameIdentity(scanned, other.id)
                                                          : plat::SameDirectory(dir1, dir2);
    if (same) {
        Skipping(dir1, dir2, "the same directory");
        return false;
    }
    return true;
}

// The other side's own spelling of a subdirectory name, where it lists one
// (a side that folds case, or a pair whose names are folded): the walk names
// each side's directory as that side has it. On Windows every side folds
// case: the name of the scanned side serves both.
std::string OtherSpelling(const FileList& other, const SubdirSet& otherSubdirs, const std::string& name) {
    const long k = TakesSpellings() && other.SubdirsSeen ? otherSubdirs.Find(name) : -1;
    return k < 0 ? name : other.Subdirs[static_cast<std::size_t>(k)];
}

// A subdirectory that the two sides spell otherwise, on a disk that folds
// case, takes the spelling of the side that a one-way action copies from;
// the pair's side text follows it.
void TakeDirSpelling(const FileList& list1, const FileList& list2, const ChildPair& c, bool scansSide1,
                     ChildWalk& walk, std::size_t i) {
    if (!TakesSpellings() || PairNames() != NameRule::IgnoreCase || c.otherName == c.name) return;
    const int target = SpellingTarget(Plan().Action);
    if (target == 0) return;
    const bool scanIsTarget = (target == 1) == scansSide1;
    const std::string& from = scanIsTarget ? c.name : c.otherName;
    const std::string& to = scanIsTarget ? c.otherName : c.name;
    const FileList& list = target == 1 ? list1 : list2;
    if (!TakeSpelling(list.MyPath, from, to, true)) return;
    // A dry run renames nothing: only a side that folds case finds the
    // directory under the new spelling.
    if (!Options().DryRun || plat::NamesFoldCase(list.MyPath))
        walk.Respell(i, target, to);
}

}  // namespace

bool RecurseSubdirs(const FileList& scan, const FileList& list1, const FileList& list2,
                    const std::string& childFiles, const TopLevelDirs& top, CommonSubdirs common) {
    const bool scansSide1 = &scan == &list1;
    const FileList& other = scansSide1 ? list2 : list1;
    const plat::DirectoryIdentity& otherTop = scansSide1 ? top.Side2 : top.Side1;
    ReadAgain readAgain;
    const std::optional<Subdirs> subdirs = SubdirsOf(scan, list1, common, readAgain);
    if (!subdirs) return false;
    const SubdirSet side1(common == CommonSubdirs::Skip && list1.SubdirsSeen ? list1 : NoSubdirs());
    const SubdirSet otherSubdirs(other);
    ChildWalk walk(list1.MyPath, list2.MyPath, childFiles, scansSide1 ? 1 : 2,
                   common == CommonSubdirs::Skip ? ChildWalk::Scan::AfterSide1 : ChildWalk::Scan::First);
    std::vector<ChildPair> children;
    for (std::size_t n = 0; n < subdirs->names.size(); ++n) {
        const std::string& name = subdirs->names[n];
        if (SkipsSubdir(name)) continue;
        if (side1.Has(name)) continue;
        const std::string otherName = OtherSpelling(other, otherSubdirs, name);
        walk.Add(scansSide1 ? name : otherName, scansSide1 ? otherName : name);
        children.push_back(ChildPair{name, subdirs->ids[n], otherName});
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        walk.Look(i);
        const std::string& name = children[i].name;
        const std::string otherDir = other.MyPath + name;
        const OtherSide otherSide = LookAtOtherSide(other, otherSubdirs, name);
        const bool otherIsRealDir =
            (otherSide.attributes & plat::AttrDirectory) && !(otherSide.attributes & plat::AttrReparse);
        // The scan of side 1 has processed this pair already. A side nested
        // in the other must not be walked as its own subdirectory.
        if ((common == CommonSubdirs::Skip && otherIsRealDir) || otherTop.SameAs(scan.MyPath + name, children[i].id) ||
            !IsSafePair(list1.MyPath + name, list2.MyPath + name, otherDir, otherSide, children[i].id)) {
            walk.Skip(i);
            continue;
        }
        if (otherIsRealDir) TakeDirSpelling(list1, list2, children[i], scansSide1, walk, i);
        const ChildWalk::Step step = walk.StepInto(i);
        ProcessPair(walk.At(i).t1, walk.At(i).t2, &top, scansSide1 ? FoundOn::Side1 : FoundOn::Side2);
    }
    return true;
}

void RemoveSideDir(const FileList& list) {
    const std::string dir = WithoutTrailingSeparator(list.MyPath);
    if (Options().DryRun) {
        // The current directory or a drive's own is never removed.
        if (dir.empty() || dir.back() == ':' || !EmptyAfterDryRun(list.MyPath)) return;
        NoteGoneInDryRun(dir);
    } else {
        WaitForEffects(Effects{.makesOrRemoves = {PathKey(dir)}}, Removes::Yes);
        WaitForReadsUnder(list.MyPath);
        if (const plat::Result removed = plat::RemoveDir(dir); !removed) {
            // One that holds what the lists leave out stays without a word;
            // one that could not be removed for another reason is said.
            const unsigned e = removed.Error();
            if (e != plat::err::DirNotEmpty && e != plat::err::FileNotFound && e != plat::err::PathNotFound)
                RunWarning2("Could not remove directory ", dir);
            return;
        }
        NoteDirMadeOrRemoved(dir);
    }
    PrintInOrder("Deleting directory " + dir + "\n");
}
