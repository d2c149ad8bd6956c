#include "twinfold/command/recursion.h"

#include <iostream>
#include <optional>
#include <vector>

#include "platform/dir_search.h"
#include "platform/path.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/text_helpers.h"
#include "twinfold/command/actions.h"
#include "twinfold/command/invocation.h"
#include "twinfold/command/markers.h"
#include "twinfold/lists/file_list.h"
#include "twinfold/lists/list_paths.h"

namespace {

void CouldNotRead(const FileList& list) {
    std::string text;
    Join3(text, "Could not read directory ", list.MyPath, list.MyFiles);
    RunError(text);
}

// Whether the pair may act on this side's list: a list that could not be
// read never; a missing directory only where its absence is real.
bool MayActOn(const FileList& list, bool missingIsEmpty) {
    if (list.ReadResult == ListRead::Complete) return true;
    if (list.ReadResult == ListRead::Missing && missingIsEmpty) return true;
    CouldNotRead(list);
    return false;
}

bool MissingIsEmpty(int side, FoundOn found) {
    if (found == FoundOn::Neither) return MissingSideIsEmpty(Plan().Action, side);
    // The scan that found the subdirectory showed it there.
    return found != (side == 1 ? FoundOn::Side1 : FoundOn::Side2);
}

}  // namespace

void ProcessPair(const std::string& t1, const std::string& t2, const TopLevelDirs* top, FoundOn found) {
    const RunPlan& plan = Plan();
    const auto list1 = MakeFileList(t1);
    const auto list2 = MakeFileList(t2);
    const bool readable1 = MayActOn(*list1, MissingIsEmpty(1, found));
    const bool readable2 = MayActOn(*list2, MissingIsEmpty(2, found));
    if (!readable1 || !readable2) return;
    if (plan.NModifiers() == 0) {
        list1->SetAllMarks(0);
        list2->SetAllMarks(0);
    } else {
        for (const auto& m : plan.Modifiers) ApplyFileMarker(m, *list1, *list2);
    }
    ImplementAction(plan.Action, *list1, *list2);
    if (!Options().Recurse) return;

    std::optional<TopLevelDirs> own;
    if (!top) {
        own.emplace(TopLevelDirs{plat::DirectoryIdentity(AsDirectory(list1->MyPath)),
                                 plat::DirectoryIdentity(AsDirectory(list2->MyPath))});
        top = &*own;
    }
    const std::string childFiles = ChildFileSet(t1, *list1);
    if (ActionSuffix == '1' || ActionSuffix == 'B' || ActionSuffix == 'b') {
        // A side that could not be read for its subdirectories ends the walk
        // of this pair: the other side's scan would take its pairs for done.
        if (!RecurseSubdirs(*list1, *list1, *list2, childFiles, *top)) return;
        if (EqualsEither(plan.Action, "Del1", "DelB")) RemoveSideDir(*list1);
    }
    if (ActionSuffix == '2' || ActionSuffix == 'B' || ActionSuffix == 'b') {
        const bool side1Scanned = ActionSuffix != '2';
        if (RecurseSubdirs(*list2, *list1, *list2, childFiles, *top,
                           side1Scanned ? CommonSubdirs::Skip : CommonSubdirs::Process) &&
            EqualsEither(plan.Action, "Del2", "DelB"))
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

bool IsSkippedSubdir(char first) {
    for (char c : Options().RecurseSkips)
        if (UpperAscii(c) == UpperAscii(first)) return true;
    return false;
}

namespace {

bool IsWalkable(const plat::DirEntry& entry) {
    return (entry.attributes & plat::AttrDirectory) && !(entry.attributes & plat::AttrReparse) &&
           entry.name != "." && entry.name != "..";
}

// The subdirectory names of a scanned side. The list's own scan noted them
// when it read every name, and nothing has changed them since unless the
// other side's recursion ran first (it may create or remove directories
// here), so only then, or when no scan read every name, is the directory
// read again, into again. Nothing when that read failed.
struct SubdirSet {
    const std::vector<std::string>& names;
    const std::vector<plat::FileIdentity>& ids;  // unknown where 0
};
struct ReadAgain {
    std::vector<std::string> names;
    std::vector<plat::FileIdentity> ids;
};

std::optional<SubdirSet> SubdirsOf(const FileList& scan, CommonSubdirs common, ReadAgain& again) {
    if (scan.SubdirsSeen && common == CommonSubdirs::Process) return SubdirSet{scan.Subdirs, scan.SubdirIds};
    plat::DirSearch search(scan.MyPath + "*");
    plat::DirEntry entry;
    while (search.Next(entry))
        if (IsWalkable(entry)) {
            again.names.push_back(entry.name);
            again.ids.push_back(entry.identity);
        }
    const plat::SearchEnd end = search.End();
    // A side that was missing when its list was made may still be.
    if (end == plat::SearchEnd::Complete || (end == plat::SearchEnd::Missing && scan.ReadResult == ListRead::Missing))
        return SubdirSet{again.names, again.ids};
    CouldNotRead(scan);
    return std::nullopt;
}

std::string WithoutTrailingSeparator(const std::string& path) {
    if (!path.empty() && plat::IsSeparator(path.back())) return path.substr(0, path.size() - 1);
    return path;
}

void Skipping(const std::string& dir1, const std::string& dir2, const std::string& why) {
    std::string text;
    Join5(text, "Skipping ", dir1, " and ", dir2, ": ");
    text += why;
    RunWarning(text);
}

// A pair whose other side is a directory link, or which is one directory
// seen from both sides, is left alone with a warning: acting on it would
// write through the link, or compare and delete a file with itself.
bool IsSafePair(const std::string& dir1, const std::string& dir2, const std::string& otherDir,
                unsigned otherAttributes) {
    if (otherAttributes & plat::AttrReparse) {
        Skipping(dir1, dir2, otherDir + " is a directory link");
        return false;
    }
    if ((otherAttributes & plat::AttrDirectory) && plat::SameDirectory(dir1, dir2)) {
        Skipping(dir1, dir2, "the same directory");
        return false;
    }
    return true;
}

}  // namespace

bool RecurseSubdirs(const FileList& scan, const FileList& list1, const FileList& list2,
                    const std::string& childFiles, const TopLevelDirs& top, CommonSubdirs common) {
    const std::string sep(1, plat::Separator());
    const bool scansSide1 = &scan == &list1;
    const FileList& other = scansSide1 ? list2 : list1;
    const plat::DirectoryIdentity& otherTop = scansSide1 ? top.Side2 : top.Side1;
    ReadAgain readAgain;
    const std::optional<SubdirSet> subdirs = SubdirsOf(scan, common, readAgain);
    if (!subdirs) return false;
    for (std::size_t i = 0; i < subdirs->names.size(); ++i) {
        const std::string& name = subdirs->names[i];
        if (Options().SkipSubdirs && IsSkippedSubdir(name[0])) continue;
        const std::string otherDir = other.MyPath + name;
        const unsigned otherAttributes = plat::GetAttributes(otherDir).value_or(0);
        const bool otherIsRealDir =
            (otherAttributes & plat::AttrDirectory) && !(otherAttributes & plat::AttrReparse);
        // The scan of side 1 has processed this pair already.
        if (common == CommonSubdirs::Skip && otherIsRealDir) continue;
        // A side nested in the other must not be walked as its own subdirectory.
        if (otherTop.SameAs(scan.MyPath + name, subdirs->ids[i])) continue;
        if (!IsSafePair(list1.MyPath + name, list2.MyPath + name, otherDir, otherAttributes)) continue;
        std::string child1, child2;
        Join5(child1, list1.MyPath, name, sep, childFiles, {});
        Join5(child2, list2.MyPath, name, sep, childFiles, {});
        ProcessPair(child1, child2, &top, scansSide1 ? FoundOn::Side1 : FoundOn::Side2);
    }
    return true;
}

void RemoveSideDir(const FileList& list) {
    const std::string dir = WithoutTrailingSeparator(list.MyPath);
    if (plat::RemoveDir(dir)) std::cout << "Deleting directory " << dir << EndLine;
}
