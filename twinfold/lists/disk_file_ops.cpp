#include "twinfold/lists/disk_file_ops.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/file_system.h"
#include "platform/interrupt.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/messages.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/progress.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/work_pool.h"
#include "twinfold/lists/dir_touches.h"
#include "twinfold/lists/dry_run.h"
#include "twinfold/lists/list_paths.h"
#include "twinfold/lists/retry.h"
#include "twinfold/lists/versions.h"

namespace {

// 5 ms each: the copies in flight end well within.
constexpr int kDescriptorWaits = 400;

// A run killed part-way may have left hidden temporary files beside its
// targets; the first copy of a later run into that directory clears them.
void ClearLeftoversOnce(const std::string& targetDir) {
    static std::set<std::string> cleared;
    if (!cleared.insert(targetDir).second) return;
    if (plat::RemoveLeftoverTemporaries(targetDir) > 0) NoteTouched(targetDir);
}

// A failure that a missing directory cannot explain: the name is taken, the
// source is the target or kept changing, or it is no file to copy.
bool DirectoryIsThere(unsigned e) {
    return e == plat::err::FileExists || e == plat::err::SharingViolation || e == plat::err::InvalidFunction;
}

// A share that dropped may have made the directory and lost the answer.
plat::Result MakeDirRidingDrops(const std::string& path, std::ostream& out) {
    bool again = false;
    return WithRetries(
        [&] {
            const plat::Result made = plat::MakeDir(path);
            if (made) return made;
            const auto attrs = again ? plat::GetAttributes(path) : std::nullopt;
            again = true;
            const bool there = made.Error() == plat::err::AlreadyExists && attrs && (*attrs & 16) != 0;
            return there ? plat::Result::Done() : made;
        },
        "directory creation", path, {}, [&out](const std::string& line) { out << line << EndLine; });
}

// Whether path is a directory by now.
bool IsDirectoryNow(const std::string& path) {
    const auto attributes = plat::GetAttributes(path);
    return attributes && (*attributes & plat::AttrDirectory);
}

// 0 when the level was made (or its parent, and the level tried again), -1
// when not, with error set to that of the level whose own making failed; 1
// when it is a directory already: that level is not said to be tried.
int MakeLevels(const std::string& path, std::ostream& out, unsigned& error) {
    const plat::Result made = MakeDirRidingDrops(path, out);
    if (!made && IsDirectoryNow(path)) return 1;
    if (made) NoteDirMadeOrRemoved(path);
    out << "Trying to create directory " << path << EndLine;
    if (made) return 0;
    error = made.Error();
    const std::size_t sep = plat::LastSeparator(path);
    if (sep == std::string::npos) return -1;
    unsigned parentError = error;
    const int parent = MakeLevels(path.substr(0, sep), out, parentError);
    if (parent == -1) error = parentError;
    if (parent != 0) return -1;
    // The outcome of this second attempt is not looked at.
    if (plat::MakeDir(path)) NoteDirMadeOrRemoved(path);
    return 0;
}

int MakeDirectoryPath(const std::string& path, std::ostream& out, unsigned& error) {
    const int made = MakeLevels(path, out, error);
    return made == 1 ? 0 : made;
}

// Copies into one directory share a key: the system lets one file at a time
// be linked into a directory, so workers do better on different ones.
std::size_t DirectoryKey(const std::string& dir) { return std::hash<std::string>{}(dir) | 1; }

struct CopyPaths {
    std::string source;
    std::string target;
    // A worker's copy: the source's name and the two directories, where held
    // open (the caller keeps them open until the copy is retired).
    std::string sourceName;
    const plat::OpenDirectory* sourceDir;
    const plat::OpenDirectory* targetDir;
};

// The copy shows on the progress line while it runs. Out of descriptors, a
// task hands its work back; the run's own thread waits for the workers in
// flight to give theirs back, as a run on one thread would not have met it.
plat::Result CopyWatched(const CopyPaths& p, const CopyTarget& to) {
    const FileInFlight flight(p.source);
    for (int attempt = 0;; ++attempt) {
        const plat::Result copied = plat::CopyOneFile(p.source, p.target, to.listed, to.flush);
        if (copied || copied.Error() != plat::err::TooManyOpenFiles || WorkPool::CurrentTask() != 0 ||
            attempt == kDescriptorWaits)
            return copied;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Whether two files hold the same bytes, read to the end of both.
bool SameBytes(const std::string& a, const std::string& b) {
    constexpr std::size_t kBlock = 1 << 16;
    plat::File fa, fb;
    if (!fa.Open(a, plat::File::Mode::Read) || !fb.Open(b, plat::File::Mode::Read)) return false;
    std::vector<char> ba(kBlock), bb(kBlock);
    for (;;) {
        const long long na = fa.Read(ba.data(), kBlock), nb = fb.Read(bb.data(), kBlock);
        if (na < 0 || na != nb || std::memcmp(ba.data(), bb.data(), static_cast<std::size_t>(na)) != 0) return false;
        if (na == 0) return true;
    }
}

// After an attempt that met an error that may pass: a share may have taken
// the rename and lost its answer, so the name taken may be the copy itself.
bool LandedAfterAll(const CopyPaths& p, unsigned error) {
    if (error != plat::err::FileExists && error != plat::err::AccessDenied) return false;
    return SameBytes(p.source, p.target);
}

// A copy by path after such an attempt.
plat::Result CopyOrLanded(const CopyPaths& p, const CopyTarget& to) {
    const plat::Result copied = CopyWatched(p, to);
    if (copied || !LandedAfterAll(p, copied.Error())) return copied;
    return plat::Result::Done();
}

plat::Result CopyHeld(const CopyPaths& p, const CopyTarget& to) {
    const FileInFlight flight(p.source);
    return plat::CopyOneFileAt(plat::FileAt{p.sourceDir, p.sourceName, p.source},
                               plat::FileAt{p.targetDir, to.name, p.target}, to.listed, to.flush);
}

// A worker's first attempt reaches both files through their held
// directories. An error that may come from a share that dropped is tried
// again by path at once: a held directory of a share stays dead after the
// share is back.
plat::Result CopyWatchedHeld(const CopyPaths& p, const CopyTarget& to) {
    if (!p.sourceDir && !p.targetDir) return CopyWatched(p, to);
    const plat::Result held = CopyHeld(p, to);
    if (held || !ErrorMayPass(held.Error(), p.source, p.target)) return held;
    return CopyOrLanded(p, to);
}

// A move to another file system copies.
plat::Result MoveWatched(const std::string& source, const std::string& target, const plat::ListedTarget& listed) {
    const FileInFlight flight(source);
    return plat::MoveOneFile(source, target, listed);
}

void CopyingLine(const CopyPaths& p, std::ostream& out) {
    if (!Options().Quiet) out << "Copying " << p.source << " to " << p.target << EndLine;
}

// The attempt after the target directory was made, by path, as a retry is.
plat::Result CopyAgainWithRetries(const CopyPaths& p, const CopyTarget& to, std::ostream& out,
                                  bool afterTrouble = false) {
    bool first = !afterTrouble;
    return WithRetries(
        [&] {
            const bool again = !first;
            first = false;
            return again ? CopyOrLanded(p, to) : CopyWatched(p, to);
        },
        "copy", p.source, p.target, [&out](const std::string& line) { out << line << EndLine; });
}

// What follows a first attempt that failed with error: the target directory
// made where it is not there, and one more attempt. False, with error set to
// that of the step that failed, when the copy failed for good.
bool AfterFailedAttempt(const CopyPaths& p, const CopyTarget& to, std::ostream& out, unsigned& error) {
    const std::string dir = TargetDirectoryOf(p.target);
    if (DirectoryIsThere(error) || IsDirectoryNow(dir)) return false;
    out << "Creating target directory " << dir << EndLine;
    if (MakeDirectoryPath(dir, out, error) != 0) return false;
    const plat::Result again = CopyAgainWithRetries(p, to, out);
    error = again.Error();
    return static_cast<bool>(again);
}

// A copy that failed for good: its line, its reason, then the bell.
void CopyErrorLine(const std::string& source, unsigned error) {
    std::cout << "ERROR: Unable to copy file " << source << EndLine;
    TellReason(error);
    std::cout << '\a' << std::flush;
}

using LineSink = std::function<void(const std::string&)>;

plat::Result CopyWithRetries(const CopyPaths& p, const CopyTarget& to, const LineSink& say) {
    // One reference caught, so that the attempt needs no memory of its own.
    struct Attempts {
        const CopyPaths& p;
        const CopyTarget& to;
        bool first = true;
    } a{p, to};
    return WithRetries(
        [&a] {
            const bool held = a.first;
            a.first = false;
            return held ? CopyWatchedHeld(a.p, a.to) : CopyOrLanded(a.p, a.to);
        },
        "copy", p.source, p.target, say);
}

bool CopyInSteps(const CopyPaths& p, const CopyTarget& to, std::ostream& out, unsigned& error) {
    CopyingLine(p, out);
    ClearLeftoversOnce(to.dir);
    const plat::Result copied = CopyWithRetries(p, to, [&out](const std::string& line) { out << line << EndLine; });
    if (copied) return true;
    error = copied.Error();
    return AfterFailedAttempt(p, to, out, error);
}

// Follows every "ERROR: Unable to copy file " line.
bool Failed(const std::string& source, unsigned error) {
    CopyErrorLine(source, error);
    NoteTrouble();
    CountTroubleLine(TroubleLine::Error);
    if (Options().Terminate) RunAbort("Copy error.");
    return false;
}

// What a copy declares: it reads its source and writes its target. The first
// copy into a missing directory makes it; nothing handed out before works
// below a directory that is not there yet.
Effects CopyEffects(const CopyPaths& p) {
    Effects e;
    e.reads.push_back(PathKey(p.source));
    e.writes.push_back(PathKey(p.target));
    return e;
}

constexpr std::uint64_t SmallCopy = 256 * 1024;
constexpr std::size_t CopiesPerBatch = 16;

void AnnounceInOrder(const std::string& line) { PrintInOrder(line + "\n"); }

// A worker's copy, made once and shared by its work and its retirement.
struct CopyJob {
    CopyPaths p;
    CopyTarget to;
    std::function<void(bool)> done;
    std::uint64_t dirsMadeBefore;
    std::uint64_t troublesBefore;
};

// Taken in on the run's own thread, in order: the lines of the copy, and what
// a run on one thread would have done after the attempt the worker made.
void TakeInCopy(const CopyJob& job, bool copied, unsigned error, const std::string& retries) {
    const CopyPaths& p = job.p;
    const CopyTarget& to = job.to;
    NoteWorkDone(to.dir);
    CopyingLine(p, std::cout);
    if (!retries.empty()) PrintInOrder(retries);
    bool ok = copied;
    if (!ok && plat::Interrupted()) {
        // The run is ending: the failure is said, nothing is tried again.
        CopyErrorLine(p.source, error);
        NoteTrouble();
        CountTroubleLine(TroubleLine::Error);
    } else if (!ok) {
        FlushHeldLines();
        // The run made a directory since the work was handed out: where
        // one thread copies, the attempt came after it. A worker out of
        // descriptors gave its work back.
        ok = (DirsMade() != job.dirsMadeBefore || error == plat::err::TooManyOpenFiles) && CopyWatched(p, to);
        // A worker may have been the first to meet a share that dropped,
        // with an error that looked final then.
        if (!ok && Options().Retries > 0 && (ShareTroubles() != job.troublesBefore || ShareTroubledLately()))
            ok = static_cast<bool>(CopyAgainWithRetries(p, to, std::cout, true));
        unsigned lastError = error;
        if (!ok) ok = AfterFailedAttempt(p, to, std::cout, lastError);
        if (!ok) Failed(p.source, lastError);
    }
    if (job.done) job.done(ok);
}

// On a worker: the copy and its retries, whose lines go out with the copy's.
Retirement RunCopy(const std::shared_ptr<const CopyJob>& job) {
    std::string retries;
    const plat::Result result = CopyWithRetries(job->p, job->to, [&retries](const std::string& line) {
        retries += line;
        retries += '\n';
    });
    const bool copied = static_cast<bool>(result);
    const unsigned error = result.Error();
    // The retirement tries again or ends the run: until then nothing
    // that reads or writes these files starts.
    if (!copied) WorkFailed(Options().Terminate ? MayEndRun::Yes : MayEndRun::No);
    if (!copied && error == plat::err::TooManyOpenFiles) WorkPool::GiveWay();
    return [job, copied, error, retries = std::move(retries)] { TakeInCopy(*job, copied, error, retries); };
}

}  // namespace

CopyTarget NewTarget(const std::string& targetDir, const std::string& name) {
    return CopyTarget{targetDir, name, std::nullopt};
}

void DiskFileDelete(const std::string& dir, const std::string& name, KeepsVersion keep) {
    const std::string source = dir + name;
    WaitForEffects(Effects{.writes = {PathKey(source)}}, Removes::Yes);
    if (keep == KeepsVersion::Yes && KeepsVersions()) {
        // Kept, the file is gone from its place.
        if (!KeepVersion(source)) return;
        if (!Options().Quiet) PrintInOrder("Deleting " + source + "\n");
        NoteFileDone(FileDone::Deleted);
        if (Options().DryRun) NoteGoneInDryRun(source);
        return;
    }
    if (!Options().Quiet) PrintInOrder("Deleting " + source + "\n");
    // A dry run counts what it would have done, as it prints it.
    if (Options().DryRun) {
        if (DeleteFailsInDryRun(source)) RunAbort2("Error deleting file ", source);
        NoteFileDone(FileDone::Deleted);
        return NoteGoneInDryRun(source);
    }
    NoteTouched(dir);
    const plat::Result erased = WithRetries([&] { return plat::EraseFile(source); }, "deletion", source, {}, AnnounceInOrder);
    if (!erased) RunAbortBecause("Error deleting file " + source, erased.Error());
    NoteFileDone(FileDone::Deleted);
}

int MakeDirectoryPath(const std::string& path) {
    WaitForEffects(Effects{.makesOrRemoves = {PathKey(path)}});
    std::ostringstream out;
    unsigned error = 0;
    const int made = MakeDirectoryPath(path, out, error);
    PrintInOrder(out.str());
    return made;
}

// Without workers, or for a copy that must end before the next step: the
// lines go out as the copy goes on.
bool DiskFileCopy(const std::string& dir, const std::string& name, const CopyTarget& to) {
    SettleJobs();
    // A dry run takes a copy for done unless the disk shows that it fails: it
    // makes no target directory and prints none of the lines of making one.
    if (Options().DryRun) {
        const CopyPaths p{dir + name, to.dir + to.name, name, nullptr, nullptr};
        CopyingLine(p, std::cout);
        if (!CopyFailsInDryRun(to.dir, p.target, to.listed.has_value())) return true;
        return Failed(p.source, 0);
    }
    NoteTouched(to.dir);
    unsigned error = 0;
    const CopyPaths p{dir + name, to.dir + to.name, name, nullptr, nullptr};
    if (CopyInSteps(p, to, std::cout, error)) return true;
    return Failed(p.source, error);
}

bool DiskFileCopy(const std::string& dir, const std::string& name, const std::string& targetDir) {
    return DiskFileCopy(dir, name, NewTarget(targetDir, name));
}

namespace {
int copiesHere = 0;  // the run thread's alone
}  // namespace

CopiesHere::CopiesHere() { ++copiesHere; }
CopiesHere::~CopiesHere() { --copiesHere; }

void DiskFileCopyInOrder(const std::string& dir, const std::string& name, const CopyTarget& to,
                         TargetDirState state, std::uint64_t size, std::function<void(bool)> done,
                         const HeldDirs& held) {
    if (!Workers() || Options().DryRun || copiesHere > 0) {
        const bool ok = DiskFileCopy(dir, name, to);
        if (done) done(ok);
        return;
    }
    CopyPaths p{dir + name, to.dir + to.name, name, held.source.get(), held.target.get()};
    NoteWorkInto(to.dir);
    if (state == TargetDirState::Missing) {
        // The first copy into a missing directory makes it, with its lines,
        // before the copies after it are handed out.
        bool failed = false;
        DoHere([=, &failed] {
            std::ostringstream out;
            unsigned error = 0;
            const bool ok = CopyInSteps(p, to, out, error);
            failed = !ok;
            return [=, text = out.str()] {
                NoteWorkDone(to.dir);
                std::cout << text << std::flush;
                if (!ok) Failed(p.source, error);
                if (done) done(ok);
            };
        }, CopyEffects(p));
        // Under "/t" the run ends there, before anything after it is done.
        if (failed && Options().Terminate) SettleJobs();
        return;
    }
    ClearLeftoversOnce(to.dir);
    Effects effects = CopyEffects(p);
    const auto job = std::make_shared<const CopyJob>(CopyJob{std::move(p), to, std::move(done), DirsMade(), ShareTroubles()});
    auto work = [job] { return RunCopy(job); };
    // Small files go to a worker a few at a time; with retries each copy may
    // wait, and waits on its own.
    if (size < SmallCopy && Options().Retries == 0)
        HandOutSmall(std::move(work), effects, static_cast<std::size_t>(size) + 4096, CopiesPerBatch, DirectoryKey(to.dir));
    else
        HandOut(std::move(work), std::move(effects), DirectoryKey(to.dir));
}

void DiskFileMove(const std::string& dir, const std::string& name, const CopyTarget& listedTo) {
    const std::string source = dir + name;
    const std::string target = listedTo.dir + listedTo.name;
    WaitForEffects(Effects{.writes = {PathKey(source), PathKey(target)}}, Removes::Yes);
    CopyTarget to = listedTo;
    if (to.listed && KeepsVersions()) {
        if (!KeepVersion(target)) return;
        if (!Options().DryRun) to.listed.reset();
    }
    if (!Options().Quiet) PrintInOrder("Moving " + source + " to " + target + "\n");
    if (Options().DryRun) {
        if (MoveFailsInDryRun(to.dir, target, to.listed.has_value())) RunAbort2("Error Moveing file ", source);
        NoteFileDone(FileDone::Moved);
        return NoteGoneInDryRun(source);
    }
    ClearLeftoversOnce(to.dir);
    NoteTouched(dir);
    NoteTouched(to.dir);
    const plat::Result moved =
        WithRetries([&] { return MoveWatched(source, target, to.listed); }, "move", source, target, AnnounceInOrder);
    if (!moved) RunAbortBecause("Error Moveing file " + source, moved.Error());
    NoteFileDone(FileDone::Moved);
}
