// The list operations: which entries to handle, in list order. A file listed
// twice (two masks matching it) is handled once per operation; its later
// entries are passed over without a message.
#include "twinfold/lists/file_ops.h"

#include <cstdlib>
#include <iostream>
#include <string_view>
#include <unordered_set>

#include "platform/file_system.h"
#include "platform/processors.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/progress.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/work_pool.h"
#include "twinfold/lists/dir_touches.h"
#include "twinfold/lists/found_moves.h"
#include "twinfold/lists/list_paths.h"
#include "twinfold/lists/versions.h"

namespace {

class SeenNames {
public:
    // True the first time a name is offered. The names are the list's own,
    // which stay in place while its operations run.
    bool First(const std::string& name) { return seen_.insert(name).second; }

private:
    std::unordered_set<std::string_view> seen_;
};

// The operations act on an entry that is marked, not left alone, and not
// one file with its partner (a link or a mount shows one file on both sides):
// that pair is skipped with a warning.
bool MayTouch(const FileList& list, const FileInf& entry) {
    if (!entry.Marked || entry.LeftAlone) return false;
    const FileInf* partner = list.PartnerOf(entry);
    if (!partner) return true;
    const std::string mine = list.MyPath + entry.Name, other = list.PairedWith->MyPath + partner->Name;
    // The identity is asked through open handles: on Windows a copy that
    // renames its temporary over either file meanwhile would be refused.
    WaitForEffects(Effects{.reads = {PathKey(mine), PathKey(other)}});
    if (!plat::SameFile(mine, other)) return true;
    RunWarning("Skipping " + mine + " and " + other + ": the same file");
    return false;
}

plat::ListedFile ListedOf(const FileList& list, const FileInf& f) {
    plat::ListedFile listed{static_cast<std::uint64_t>(f.Size), f.LastWrite, {}};
    const auto link = list.LinkIds.find(static_cast<std::size_t>(&f - list.Files.data()));
    if (link != list.LinkIds.end()) listed.link = link->second;
    return listed;
}

// A partner in the target directory is replaced under its own name while it
// is still the file listed; any other target is created new.
CopyTarget TargetOf(const FileList& list, const FileInf& entry, const std::string& targetDir) {
    const FileInf* partner = list.PartnerOf(entry);
    if (!partner || list.PairedWith->MyPath != targetDir) return NewTarget(targetDir, entry.Name);
    return CopyTarget{targetDir, partner->Name, ListedOf(*list.PairedWith, *partner)};
}

}  // namespace

bool ShouldAct(const FileList& list, std::string_view actionWord, int index,
               std::istream& answers) {
    const FileInf& entry = list.Files[static_cast<std::size_t>(index)];
    if (!entry.Marked) return false;
    HaltIfInterrupted();
    // A dry run draws nothing and asks nothing: every marked file counts as chosen.
    if (Options().DryRun) return true;
    const int r = std::rand() % 1000;
    if (r > 1000.0 * static_cast<double>(Options().PtoUse)) return false;
    if (!Options().Confirm) return true;
    SettleJobs();
    std::cout << actionWord << " file " << list.MyPath << entry.Name << "? " << std::flush;
    char answer = 0;
    if (!(answers >> answer)) return false;
    return answer == 'y' || answer == 'Y';
}

bool ShouldAct(const FileList& list, std::string_view actionWord, int index) {
    return ShouldAct(list, actionWord, index, std::cin);
}

MoveMethod ChooseMoveMethod(std::string_view fromDir, std::string_view targetDir,
                            plat::PathStyle style) {
    return SameDrive(fromDir, targetDir, style) ? MoveMethod::PerFile : MoveMethod::CopyThenDelete;
}

void Disk_FileList::DeleteEntries(DeleteScope scope) {
    SeenNames seen;
    for (int i = 0; i < NFiles(); ++i) {
        const FileInf& entry = Files[static_cast<std::size_t>(i)];
        if (scope == DeleteScope::CopiedOnly && !entry.Copied) continue;
        if (!entry.Marked || !seen.First(entry.Name)) continue;
        if (scope == DeleteScope::Marked && !MayTouch(*this, entry)) continue;
        if (!ShouldAct(*this, "Delete", i)) continue;
        if (scope == DeleteScope::Marked && DeletedByMove(MyPath + entry.Name)) continue;
        DiskFileDelete(MyPath, entry.Name, scope == DeleteScope::Marked ? KeepsVersion::Yes : KeepsVersion::No);
    }
}

void Disk_FileList::Delete() { DeleteEntries(DeleteScope::Marked); }

void Disk_FileList::CopyEntries(const std::string& targetDir, plat::Flush flush, CopiedFlags flags,
                                std::function<void(int, bool)> told) {
    for (FileInf& entry : Files) entry.Copied = false;
    // A target directory that was missing when listed is made by the first copy into it.
    TargetDirState state = PairedWith && PairedWith->MyPath == targetDir && PairedWith->ReadResult == ListRead::Missing
                               ? TargetDirState::Missing
                               : TargetDirState::Listed;
    // The workers reach both directories through handles held open: the
    // target's where it was listed whole, or once the first copy made it.
    HeldDirs held;
    bool holdTried = false;
    bool reachAsked = false;
    const bool targetListed = PairedWith && PairedWith->MyPath == targetDir && PairedWith->ReadResult == ListRead::Complete;
    SeenNames seen;
    for (int i = 0; i < NFiles(); ++i) {
        FileInf& entry = Files[static_cast<std::size_t>(i)];
        if (!entry.Marked || !seen.First(entry.Name) || !MayTouch(*this, entry)) continue;
        if (!ShouldAct(*this, "Copy", i)) continue;
        if (Workers() && !Options().DryRun && !holdTried) {
            held.source = HeldDirectory();
            if (targetListed) held.target = PairedWith->HeldDirectory();
            holdTried = true;
        }
        // A copy onto a share is flushed to the server and read back.
        if (!reachAsked && !Options().DryRun && plat::ReachOf(targetDir.empty() ? "." : targetDir) == plat::FileSystemReach::Network)
            flush = plat::Flush::ToShare;
        reachAsked = true;
        CopyTarget target = TargetOf(*this, entry, targetDir);
        target.flush = flush;
        if (!target.listed && CopiedByMove(target.dir + target.name)) {
            if (told) told(i, true);
            continue;
        }
        // The file replaced goes to the versions folder first; the copy then
        // makes a new one.
        if (target.listed && KeepsVersions()) {
            if (!KeepVersion(target.dir + target.name)) continue;
            if (!Options().DryRun) target.listed.reset();
        }
        // Without workers each copy ends within the call.
        FileInf* keep = flags == CopiedFlags::Kept || !Workers() ? &entry : nullptr;
        const auto size = static_cast<std::uint64_t>(entry.Size);
        std::function<void(bool)> done = [keep, size, told, i](bool ok) {
            if (keep) keep->Copied = ok;
            if (ok) NoteFileDone(FileDone::Copied, size);
            if (told) told(i, ok);
        };
        DiskFileCopyInOrder(MyPath, entry.Name, target, state, size, std::move(done), held);
        // The first copy into a missing directory made it, here and now.
        if (state == TargetDirState::Missing && holdTried) held.target = HoldOnShare(targetDir);
        state = TargetDirState::Listed;
    }
    // The directories stay open until every copy handed out above is retired.
    if (held.source || held.target) DoHere([held] { return Retirement([held] {}); });
    if (flags == CopiedFlags::Kept) SettleJobs();
}

void Disk_FileList::CopyTo(const std::string& targetDir) {
    CopyEntries(targetDir, plat::Flush::No, CopiedFlags::Dropped);
}

// The copies are on disk before the delete pass removes their sources.
void Disk_FileList::MoveByCopyThenDelete(const std::string& targetDir) {
    CopyEntries(targetDir, plat::Flush::ToDisk, CopiedFlags::Kept);
    DeleteEntries(DeleteScope::CopiedOnly);
}

void Disk_FileList::MoveTo(const std::string& targetDir) {
    if (ChooseMoveMethod(MyPath, targetDir) == MoveMethod::CopyThenDelete) {
        MoveByCopyThenDelete(targetDir);
        return;
    }
    SeenNames seen;
    for (int i = 0; i < NFiles(); ++i) {
        const FileInf& entry = Files[static_cast<std::size_t>(i)];
        if (!entry.Marked || !seen.First(entry.Name) || !MayTouch(*this, entry)) continue;
        if (ShouldAct(*this, "Move", i)) DiskFileMove(MyPath, entry.Name, TargetOf(*this, entry, targetDir));
    }
}

void Disk_FileList::CopyFrom(const std::string& fileSet) {
    const Disk_FileList source(fileSet);
    SeenNames seen;
    for (const FileInf& entry : source.Files)
        if (seen.First(entry.Name) && DiskFileCopy(source.MyPath, entry.Name, MyPath))
            NoteFileDone(FileDone::Copied, static_cast<std::uint64_t>(entry.Size));
}
