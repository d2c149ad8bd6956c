// POSIX only: openat/read/write/fstat/fchown/fchmod/futimens/fsync/linkat/renameat for one file copy.
#include "platform/posix/copy.h"
#include "platform/posix/open_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/copy_watch.h"
#include "platform/dir_search.h"
#include "platform/error.h"
#include "platform/scratch.h"
#include "platform/posix/linux_fast_paths.h"
#include "platform/posix/os_error.h"
#include "platform/posix/read_ready.h"
#include "platform/posix/stat_info.h"

namespace plat::posix {

namespace {

constexpr std::size_t kBlock = 1 << 20;

// The whole size, and no more: an end before it, or bytes after it, is a
// file that changed or a share that failed, never a copy (errno EIO).
bool CopyByReading(file_t in, file_t out, off_t size) {
    const ScratchBuffer scratch(kBlock);
    char* const buffer = reinterpret_cast<char*>(scratch.Data());
    off_t copied = 0;
    for (;;) {
        const ssize_t got = read(in, buffer, kBlock);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) break;
        if (!WriteAll(out, buffer, static_cast<std::size_t>(got))) return false;
        copied += got;
        NoteBlockCopied(static_cast<std::uint64_t>(got));
    }
    if (copied == size) return true;
    errno = EIO;
    return false;
}

// Bytes [from, to) of in to the same place in out, leaving both positions.
bool CopyRange(file_t in, file_t out, off_t from, off_t to) {
    const ScratchBuffer scratch(kBlock);
    char* const buffer = reinterpret_cast<char*>(scratch.Data());
    while (from < to) {
        const std::size_t want = static_cast<std::size_t>(to - from < off_t{kBlock} ? to - from : off_t{kBlock});
        const ssize_t got = pread(in, buffer, want, from);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;  // the file shrank under the copy: it is not kept
        for (ssize_t put = 0; put < got;) {
            const ssize_t n = pwrite(out, buffer + put, static_cast<std::size_t>(got - put), from + put);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            put += n;
        }
        NoteBlockCopied(static_cast<std::uint64_t>(got));
        from += got;
    }
    return true;
}

// A file with holes is copied a data region at a time and its holes are left
// holes, so that the copy takes no more room than its source (a sparse disk
// image). Unsupported, before anything is written, where the system cannot
// tell the regions.
Fast CopyRegions(file_t in, file_t out, off_t size) {
#if defined(SEEK_DATA) && defined(SEEK_HOLE)
    off_t pos = 0;
    while (pos < size) {
        const off_t data = lseek(in, pos, SEEK_DATA);
        if (data < 0 && errno == ENXIO) break;  // a hole to the end
        if (data < 0) return pos == 0 && (errno == EINVAL || errno == ENOTSUP) ? Fast::Unsupported : Fast::Failed;
        if (data >= size) break;
        off_t hole = lseek(in, data, SEEK_HOLE);
        if (hole < 0) return Fast::Failed;
        if (hole > size) hole = size;
        if (data > pos) NoteBlockCopied(static_cast<std::uint64_t>(data - pos));
        if (!CopyRange(in, out, data, hole)) return Fast::Failed;
        pos = hole;
    }
    if (pos < size) NoteBlockCopied(static_cast<std::uint64_t>(size - pos));
    return ftruncate(out, size) == 0 ? Fast::Done : Fast::Failed;
#else
    static_cast<void>(in), static_cast<void>(out), static_cast<void>(size);
    return Fast::Unsupported;
#endif
}

// Fewer blocks on disk than the size needs: there are holes (or the file
// system compresses, which the regions copy as well).
bool HasHoles(const struct stat& st) { return st.st_blocks * 512 < st.st_size; }

bool CopyData(file_t in, file_t out, const struct stat& src) {
    const off_t size = src.st_size;
    if (HasHoles(src)) switch (CopyRegions(in, out, size)) {
            case Fast::Done: return true;
            case Fast::Failed: return false;
            case Fast::Unsupported: break;
        }
    switch (KernelCopy(in, out, size)) {
        case Fast::Done: return true;
        case Fast::Failed: return false;
        case Fast::Unsupported: return CopyByReading(in, out, size);
    }
    return false;
}

// A hidden name (".~tf" and four hex digits) that may be free, in the
// directory part of leaf.
std::string NextTemporaryLeaf(const std::string& leaf) {
    static std::atomic<unsigned> counter{static_cast<unsigned>(getpid())};
    const std::size_t slash = leaf.find_last_of('/');
    return (slash == std::string::npos ? std::string() : leaf.substr(0, slash + 1)) + CopyTemporaryName(counter++);
}

// A named temporary is locked while its copy lives, so that the clean-up of
// another run leaves it alone; the name must still lead to the file locked
// (a clean-up may have taken it between the open and the lock).
// Where the file system has no locks the copy goes on without one; where
// it cannot be asked (a share that dropped) the copy fails, errno set.
enum class TempLock { Held, Unsupported, Lost, Failed };
TempLock LockTemporary(int dir, const std::string& leaf, int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK ? TempLock::Lost : TempLock::Unsupported;
    struct stat named, open;
    if (fstat(fd, &open) != 0) return TempLock::Failed;
    if (fstatat(dir, leaf.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? TempLock::Lost : TempLock::Failed;
    return named.st_dev != open.st_dev || named.st_ino != open.st_ino ? TempLock::Lost : TempLock::Held;
}

std::string DirectoryLeaf(const std::string& leaf) {
    const std::size_t slash = leaf.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : leaf.substr(0, slash);
}

// The permission bits that a new file asked for with the source's ones gets
// as created: the process's file mode mask takes some away.
mode_t CreatedMode(mode_t wanted) {
    static const mode_t mask = [] {
        const mode_t m = umask(0);
        umask(m);
        return m;
    }();
    return wanted & 0777 & ~mask;
}

// The file being written: without a name, or under a temporary one.
struct Output {
    Fd fd;
    std::string tempLeaf;  // empty while the file has no name
    bool permissionsSet = false;
};

// Whether this file system takes unnamed files; copies run side by side.
std::atomic<bool> unnamedWorks{true};
// Set when a file without a name was written but could not be named: the
// copy is made again the named way. Each thread's copy has its own.
thread_local bool unnamedUnlinkable = false;

// The temporaries this thread could not remove when their copies failed,
// each with the directory it is named in (not open for a short path).
struct Undeleted {
    Fd dir;
    std::string leaf;
    file_t Dir() const { return dir ? dir.get() : AT_FDCWD; }
};
// One list for every thread: a copy that failed on a worker is retried on
// the run's thread.
std::mutex undeletedLock;
std::vector<Undeleted>& UndeletedTemporaries() {
    static std::vector<Undeleted> left;
    return left;
}
// A held directory of a share that dropped stays dead once the share is
// back: such a temporary is noted by its path.
void NoteUndeleted(const Place& dst, const std::string& leaf) {
    const int error = errno;
    Undeleted noted = !dst.parent && dst.held != kInvalidFile
                          ? Undeleted{Fd(), dst.heldPath + leaf}
                          : Undeleted{Fd(dst.parent ? dup(dst.Dir()) : kInvalidFile), leaf};
    {
        const std::lock_guard<std::mutex> hold(undeletedLock);
        UndeletedTemporaries().push_back(std::move(noted));
    }
    errno = error;
}

// A file that replaces a listed one gets its temporary name at once: it
// needs one before the rename anyway.
bool MakeOutput(const Place& dst, const std::string& target, mode_t srcMode, bool named, Output& out) {
    const mode_t wanted = srcMode & 07777;
    // A file on a share is read back by a name of its own.
    if (unnamedWorks && !named) {
        const std::string dir = DirectoryLeaf(dst.leaf);
        switch (OpenUnnamed(dst.Dir(), dir.c_str(), wanted & 0777, out.fd)) {
            case Fast::Done: out.permissionsSet = CreatedMode(wanted) == wanted; return true;
            case Fast::Failed: CaptureErrno(target); return false;
            case Fast::Unsupported: unnamedWorks = false; break;
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        out.tempLeaf = NextTemporaryLeaf(dst.leaf);
        out.fd = Fd(openat(dst.Dir(), out.tempLeaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, wanted & 0777));
        const TempLock lock = out.fd.valid() ? LockTemporary(dst.Dir(), out.tempLeaf, out.fd.get()) : TempLock::Held;
        if (lock == TempLock::Lost || lock == TempLock::Failed) {
            const int error = lock == TempLock::Lost ? EEXIST : errno;
            out.fd.Reset();
            errno = error;
        }
        if (out.fd.valid()) {
            out.permissionsSet = CreatedMode(wanted) == wanted;
            return true;
        }
        if (errno == EEXIST) continue;
        // A share that dropped may have made the file before its answer was lost.
        if (errno != ENOENT) NoteUndeleted(dst, out.tempLeaf);
        break;
    }
    out.tempLeaf.clear();
    CaptureErrno(target);
    return false;
}

// System calls only: the error of the failure it follows stays recorded.
void Discard(const Place& dst, Output& out) {
    out.fd.Reset();
    if (!out.tempLeaf.empty() && unlinkat(dst.Dir(), out.tempLeaf.c_str(), 0) != 0 && errno != ENOENT)
        NoteUndeleted(dst, out.tempLeaf);
    out.tempLeaf.clear();
}

enum class Leftover { Removed, Held, Gone, Unreachable };

// Only a temporary that no live copy holds locked is a leftover.
Leftover RemoveIfLeftover(file_t dir, const char* leaf) {
    const Fd held(openat(dir, leaf, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!held.valid()) return errno == ENOENT ? Leftover::Gone : Leftover::Unreachable;
    struct stat st;
    if (fstat(held.get(), &st) != 0 || !S_ISREG(st.st_mode) || flock(held.get(), LOCK_EX | LOCK_NB) != 0)
        return Leftover::Held;
    return unlinkat(dir, leaf, 0) == 0 ? Leftover::Removed : Leftover::Unreachable;
}

// A process that may set owners (root) gives the copy the source's owner and
// group, as "cp -a" does; any other keeps its own. Before the permissions:
// a change of owner clears the set-user-ID and set-group-ID bits.
bool SetOwner(int fd, const struct stat& src) {
    // Asked once: a process that changes its user later only makes a
    // change of owner that is refused, and a refusal is taken as above.
    static const uid_t user = geteuid();
    static const gid_t group = getegid();
    if (src.st_uid == user && src.st_gid == group) return true;
    return fchown(fd, src.st_uid, src.st_gid) == 0 || errno == EPERM || errno == EINVAL;
}

// Data, then owner, permissions (unless the file has the source's already) and times.
bool Fill(file_t in, Output& out, const struct stat& src, Flush flush) {
    const struct timespec times[2] = {src.st_atim, src.st_mtim};
    if (CopyData(in, out.fd.get(), src) && SetOwner(out.fd.get(), src) &&
        (out.permissionsSet || fchmod(out.fd.get(), src.st_mode & 07777) == 0) &&
        futimens(out.fd.get(), times) == 0 && (flush == Flush::No || fsync(out.fd.get()) == 0))
        return true;
    CaptureErrno();
    return false;
}

// Copies into a new output until the source stays the same from the first
// byte to the last; a source that changed is read once more.
bool CopyUnchanged(file_t in, struct stat& src, const Place& dst, const std::string& target, Flush flush,
                   bool named, Output& out) {
    for (int attempt = 0;; ++attempt) {
        if (!MakeOutput(dst, target, src.st_mode, named || flush == Flush::ToShare, out)) return false;
        struct stat after;
        const bool filled = Fill(in, out, src, flush);
        const bool looked = fstat(in, &after) == 0;
        if (filled && !looked) CaptureErrno();
        // A copy that ended early because the source changed reads it again.
        if (!looked || (!filled && Unchanged(src, after))) {
            Discard(dst, out);
            return false;
        }
        if (filled && Unchanged(src, after)) return true;
        SetError(err::SharingViolation);
        Discard(dst, out);
        if (attempt == 1 || lseek(in, 0, SEEK_SET) != 0) return false;
        src = after;
    }
}

// Gives the file written a temporary name, where it has none yet.
bool NameOutput(const Place& dst, Output& out) {
    if (!out.tempLeaf.empty()) return true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string leaf = NextTemporaryLeaf(dst.leaf);
        // No one else has the unnamed file: the lock is always had where
        // the file system has locks.
        static_cast<void>(flock(out.fd.get(), LOCK_EX | LOCK_NB));
        const Fast f = LinkUnnamed(out.fd.get(), dst.Dir(), leaf.c_str());
        if (f == Fast::Done) {
            out.tempLeaf = leaf;
            return true;
        }
        if (f == Fast::Unsupported) unnamedUnlinkable = true;
        if (f == Fast::Unsupported || errno != EEXIST) break;
    }
    return false;
}

// File systems without hard links: the name is checked, then taken.
bool RenameIfFree(const Place& dst, Output& out) {
    struct stat st;
    if (fstatat(dst.Dir(), dst.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    if (errno != ENOENT) return false;
    return renameat(dst.Dir(), out.tempLeaf.c_str(), dst.Dir(), dst.leaf.c_str()) == 0;
}

// The name when nothing has it: never over another file.
bool PublishNew(const Place& dst, Output& out) {
    if (out.tempLeaf.empty()) {
        const Fast f = LinkUnnamed(out.fd.get(), dst.Dir(), dst.leaf.c_str());
        if (f == Fast::Done) return true;
        if (f == Fast::Failed) return false;
        unnamedUnlinkable = true;
        return false;
    }
    const Fast f = RenameNoReplace(dst.Dir(), out.tempLeaf.c_str(), dst.Dir(), dst.leaf.c_str());
    if (f == Fast::Done) {
        out.tempLeaf.clear();
        return true;
    }
    if (f == Fast::Failed) return false;
    if (linkat(dst.Dir(), out.tempLeaf.c_str(), dst.Dir(), dst.leaf.c_str(), 0) == 0) {
        // The copy is there; a second name that a share refused to drop goes later.
        if (unlinkat(dst.Dir(), out.tempLeaf.c_str(), 0) != 0 && errno != ENOENT) NoteUndeleted(dst, out.tempLeaf);
    } else if (errno == EEXIST || !RenameIfFree(dst, out)) {
        return false;
    }
    out.tempLeaf.clear();
    return true;
}

// The file under leaf, opened anew, holds exactly the size bytes of in
// (false, errno EIO when it does not).
bool ReadsBackAs(file_t in, off_t size, const Place& dst, const std::string& leaf) {
    const Fd back(openat(dst.Dir(), leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!back.valid()) return false;
    const ScratchBuffer mine(kBlock), theirs(kBlock);
    char* const a = reinterpret_cast<char*>(mine.Data());
    char* const b = reinterpret_cast<char*>(theirs.Data());
    for (off_t pos = 0;;) {
        const ssize_t got = read(back.get(), b, kBlock);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0 && pos == size) return true;
        if (got == 0 || got > size - pos) break;
        for (ssize_t have = 0; have < got;) {
            const ssize_t n = pread(in, a + have, static_cast<std::size_t>(got - have), pos + have);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            have += n;
        }
        if (std::memcmp(a, b, static_cast<std::size_t>(got)) != 0) break;
        pos += got;
    }
    errno = EIO;
    return false;
}

// A new name, never over another file; where the name is taken, what took
// it gives the error (a server may refuse a link over a taken name with
// another error than EEXIST).
bool PublishAsNew(const Place& dst, const std::string& target, const struct stat& src, Output& out) {
    if (PublishNew(dst, out)) return true;
    const int error = errno;
    if (LookAtTarget(dst, target, src, std::nullopt) == TargetName::Refused) return false;
    errno = error;
    if (error == EEXIST) SetError(err::FileExists);
    else CaptureErrno(target);
    return false;
}

// Over the listed file while the name still leads to it; where it has gone,
// as a new file.
bool PublishOver(const Place& dst, const std::string& target, const struct stat& src,
                 const ListedTarget& listed, Output& out) {
    if (!NameOutput(dst, out)) {
        CaptureErrno(target);
        return false;
    }
    switch (LookAtTarget(dst, target, src, listed)) {
        case TargetName::Refused: return false;
        case TargetName::Free: return PublishAsNew(dst, target, src, out);
        case TargetName::Listed: break;
    }
    if (renameat(dst.Dir(), out.tempLeaf.c_str(), dst.Dir(), dst.leaf.c_str()) != 0) {
        CaptureErrno(target);
        return false;
    }
    out.tempLeaf.clear();
    return true;
}

bool Publish(file_t in, const Place& dst, const std::string& target, const struct stat& src,
             const ListedTarget& listed, Flush flush, Output& out) {
    // A named file is closed before it takes the target's name, so a failed
    // close leaves the target alone; one without a name needs its descriptor.
    if (!out.tempLeaf.empty() &&
        (!out.fd.Close() || (flush == Flush::ToShare && !ReadsBackAs(in, src.st_size, dst, out.tempLeaf)))) {
        CaptureErrno();
        Discard(dst, out);
        return false;
    }
    if (listed ? !PublishOver(dst, target, src, listed, out) : !PublishAsNew(dst, target, src, out)) {
        Discard(dst, out);
        return false;
    }
    if (out.fd.valid() && !out.fd.Close()) {
        CaptureErrno();
        return false;
    }
    if (flush == Flush::ToDisk) {
        const Fd dir(openat(dst.Dir(), DirectoryLeaf(dst.leaf).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.valid()) fsync(dir.get());
    }
    return true;
}

}  // namespace

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool Unchanged(const struct stat& before, const struct stat& after) {
    return SameFile(before, after) && before.st_size == after.st_size &&
           before.st_mtim.tv_sec == after.st_mtim.tv_sec && before.st_mtim.tv_nsec == after.st_mtim.tv_nsec;
}

namespace {

// A link is as listed while it is the very link the listing went through.
TargetName LookAtLink(const Place& dst, const struct stat& link, const struct stat& src, const ListedTarget& listed) {
    struct stat led;
    if (fstatat(dst.Dir(), dst.leaf.c_str(), &led, 0) == 0 && SameFile(led, src)) SetError(err::SharingViolation);
    else if (!listed || !(listed->link == LinkIdentityOf(link))) SetError(err::FileExists);
    else return TargetName::Listed;
    return TargetName::Refused;
}

}  // namespace

TargetName LookAtTarget(const Place& dst, const std::string& target, const struct stat& src,
                        const ListedTarget& listed) {
    struct stat now;
    if (fstatat(dst.Dir(), dst.leaf.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return TargetName::Free;
        CaptureErrno(target);
        return TargetName::Refused;
    }
    if (S_ISLNK(now.st_mode)) return LookAtLink(dst, now, src, listed);
    if (SameFile(now, src)) SetError(err::SharingViolation);
    else if (S_ISDIR(now.st_mode) || !(now.st_mode & S_IWUSR)) SetError(err::AccessDenied);
    else if (!listed || listed->link.Known() || !StillListed(now, *listed)) SetError(err::FileExists);
    else return TargetName::Listed;
    return TargetName::Refused;
}

bool StillListed(const struct stat& st, const ListedFile& listed) {
    return static_cast<std::uint64_t>(st.st_size) == listed.size && LastWriteOf(st) == listed.lastWrite;
}

Fd CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = NextTemporaryLeaf(path);
        Fd fd(open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.valid() || errno != EEXIST) return fd;
    }
    return Fd();
}

bool WriteAll(file_t fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t put = write(fd, data, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

std::optional<Place> PlaceOf(const FileAt& file) {
    if (!file.dir) return PlaceOf(file.path);
    Place place;
    place.leaf = file.name;
    place.held = file.dir->fd.get();
    place.heldPath = file.path.substr(0, file.path.rfind('/') + 1);
    return place;
}

bool CopyViaTemporary(const FileAt& sourceAt, const FileAt& targetAt, const ListedTarget& listed, Flush flush,
                      struct stat* copied) {
    const std::string& source = sourceAt.path;
    const std::string& target = targetAt.path;
    const auto src = PlaceOf(sourceAt);
    if (!src) return false;
    // Opened so that a pipe without a writer cannot hold the copy up; only
    // a regular file is copied (a device would give data without end).
    const Fd in(openat(src->Dir(), src->leaf.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st;
    if (!in.valid() || fstat(in.get(), &st) != 0) {
        CaptureErrno(source);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(S_ISDIR(st.st_mode) ? err::AccessDenied : err::InvalidFunction);
        return false;
    }
    ReadyToRead(in.get(), st);
    const auto dst = PlaceOf(targetAt);
    if (!dst) return false;
    for (;;) {
        Output out;
        if (!CopyUnchanged(in.get(), st, *dst, target, flush, listed.has_value(), out)) return false;
        unnamedUnlinkable = false;
        if (Publish(in.get(), *dst, target, st, listed, flush, out)) break;
        if (!unnamedUnlinkable || lseek(in.get(), 0, SEEK_SET) != 0) return false;
        unnamedWorks = false;
    }
    if (copied) *copied = st;
    return true;
}

}  // namespace plat::posix

namespace plat {

bool SameFile(const std::string& a, const std::string& b) {
    const auto pa = posix::PlaceOf(a), pb = posix::PlaceOf(b);
    struct stat sa, sb;
    return pa && pb && fstatat(pa->Dir(), pa->leaf.c_str(), &sa, 0) == 0 &&
           fstatat(pb->Dir(), pb->leaf.c_str(), &sb, 0) == 0 && posix::SameFile(sa, sb);
}

int RemoveLeftoverTemporaries(const std::string& dir) {
    std::string path = dir.empty() ? "." : dir;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const auto at = posix::PlaceOf(path);
    if (!at) return 0;
    posix::Fd fd(openat(at->Dir(), at->leaf.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return 0;
    DIR* d = fdopendir(fd.get());
    if (!d) return 0;
    fd.release();
    int removed = 0;
    while (const dirent* e = readdir(d)) {
        if (!IsCopyTemporaryName(e->d_name)) continue;
        if (posix::RemoveIfLeftover(dirfd(d), e->d_name) == posix::Leftover::Removed) ++removed;
    }
    closedir(d);
    return removed;
}

// One that a copy holds now is another copy's under a name used again: the
// removal at the failure was made after all.
int RemoveTemporariesOfFailedCopies() {
    const std::lock_guard<std::mutex> hold(posix::undeletedLock);
    auto& left = posix::UndeletedTemporaries();
    int removed = 0;
    for (auto it = left.begin(); it != left.end();) {
        const posix::Leftover result = posix::RemoveIfLeftover(it->Dir(), it->leaf.c_str());
        if (result == posix::Leftover::Removed) ++removed;
        if (result == posix::Leftover::Unreachable) ++it;
        else it = left.erase(it);
    }
    return removed;
}

bool TemporariesOfFailedCopiesLeft() {
    const std::lock_guard<std::mutex> hold(posix::undeletedLock);
    return !posix::UndeletedTemporaries().empty();
}

}  // namespace plat
