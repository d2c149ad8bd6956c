/*
 * Makes one side of a directory pair equal to the other by marking files and handing the marks to
 * the ordinary Copy and Delete actions. The target number read from the action word decides which
 * list is source and which is target in every later step. Around that, a pair is first checked and
 * its missing target directory made, then acted on, and at the end the caller learns whether the
 * target directory is one to remove.
 */
#include "twinfold/command/mirror.h"

#include <iostream>
#include <vector>

#include "platform/dir_search.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/text_helpers.h"
#include "twinfold/command/simple_action.h"
#include "twinfold/lists/dir_touches.h"
#include "twinfold/lists/dry_run.h"
#include "twinfold/lists/file_list.h"
#include "twinfold/lists/spellings.h"

namespace {

std::string WithoutTrailingSeparator(const std::string& path) {
    if (!path.empty() && plat::IsSeparator(path.back())) return path.substr(0, path.size() - 1);
    return path;
}

// Makes the directory and its missing parents; fails when a level could not
// be made (183 when the name is taken by no directory).
plat::Result MakeLevels(const std::string& dir) {
    if (const auto attributes = plat::GetAttributes(dir))
        return *attributes & plat::AttrDirectory ? plat::Result::Done() : plat::Result::Failed(plat::err::AlreadyExists);
    std::vector<std::string> missing;
    // Climbs from the full path to the first level that exists, so the deepest missing level is
    // stored first and the loop below makes them in reverse. For a/b/c where just a exists, it
    // collects a/b/c and a/b, then makes a/b before a/b/c. A separator at position 0 ends the
    // climb, so the root is not tried.
    for (std::string level = dir; !level.empty() && !plat::GetAttributes(level);) {
        missing.push_back(level);
        const std::size_t sep = plat::LastSeparator(level);
        if (sep == std::string::npos || sep == 0) break;
        level.erase(sep);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (const plat::Result made = plat::MakeDir(*it); !made) return made;
        NoteDirMadeOrRemoved(*it);
    }
    return plat::Result::Done();
}

void MakeTargetDir(const FileList& target) {
    SettleJobs();
    const std::string dir = WithoutTrailingSeparator(target.MyPath);
    // Stripping the separator leaves nothing of "/" and "C:" of "C:\"; neither a root nor a bare
    // drive can be made.
    if (dir.empty() || dir.back() == ':') return;
    if (Options().DryRun && !MakesDirectoryInDryRun(dir)) return RunErrorBecause("Could not create directory " + dir, 0);
    // A dry run skips MakeLevels but still prints the line below, as a real run does.
    if (const plat::Result made = Options().DryRun ? plat::Result::Done() : MakeLevels(dir); !made)
        return RunErrorBecause("Could not create directory " + dir, made.Error());
    std::cout << "Creating directory " << dir << EndLine;
}

// Under "/h" hidden and system entries are in the lists, directories too.
bool IsLeftOut(const std::string& dir) {
    if (Options().Hidden) return false;
    const auto attributes = plat::GetAttributes(WithoutTrailingSeparator(dir));
    return attributes && (*attributes & (plat::AttrHidden | plat::AttrSystem));
}

}  // namespace

int MirrorTarget(const std::string& action) {
    if (EqualNoCase(action, "Mirror1")) return 1;
    if (EqualNoCase(action, "Mirror2")) return 2;
    return 0;
}

// Any target but 2 is handled as 1, so the 0 of MirrorTarget must be ruled out before this call.
void Mirror(int target, FileList& list1, FileList& list2) {
    FileList& source = target == 2 ? list1 : list2;
    FileList& other = target == 2 ? list2 : list1;
    source.SetAllMarks(0);
    other.SetAllMarks(0);
    source.Mark(Only, other, PartnerToo::No);
    source.Mark(Mismatches, other, PartnerToo::No);
    TakeSpellings(source, other);
    ActOf("Copy", source, other);
    // Marks are only ever added, so the target's are cleared again before Only picks the files to
    // delete; a mark left over would delete its file too.
    other.SetAllMarks(0);
    other.Mark(Only, source, PartnerToo::No);
    ActOf("Delete", other, source);
}

bool MirrorTakesPair(int target, const FileList& list1, const FileList& list2, FoundOn found) {
    const FileList& source = target == 2 ? list1 : list2;
    const FileList& other = target == 2 ? list2 : list1;
    // The attributes are looked up last, and just for a pair found on a side whose source is
    // missing.
    return source.ReadResult != ListRead::Missing || found == FoundOn::Neither || !IsLeftOut(other.MyPath);
}

bool PrepareMirrorPair(int target, const FileList& list1, const FileList& list2, FoundOn found) {
    const FileList& source = target == 2 ? list1 : list2;
    const FileList& other = target == 2 ? list2 : list1;
    if (source.ReadResult == ListRead::Missing) return MirrorTakesPair(target, list1, list2, found);
    // Under masks that leave names out, a directory is made only by a copy into it.
    const bool everyName = source.MyFiles == "*.*" || source.MyFiles == "*";
    // With a mask such as *.txt nothing is made here, yet the pair is still taken.
    if (other.ReadResult == ListRead::Missing && everyName) MakeTargetDir(other);
    return true;
}

bool RemovesMirroredDir(int target, const FileList& list1, const FileList& list2, FoundOn found) {
    const FileList& source = target == 2 ? list1 : list2;
    // A pair found on neither side keeps its target directory even when the source is missing.
    return found != FoundOn::Neither && source.ReadResult == ListRead::Missing;
}
