// POSIX only: fstatat/renameat/linkat/unlinkat for one move.
#include "platform/posix/move.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error.h"
#include "platform/posix/copy.h"
#include "platform/posix/linux_fast_paths.h"
#include "platform/posix/os_error.h"

namespace plat::posix {

namespace {

enum class Step { Done, Failed, OtherFileSystem };

Step Failure(const std::string& target) {
    if (errno == EXDEV) return Step::OtherFileSystem;
    if (errno == EEXIST) SetError(err::FileExists);
    else CaptureErrno(target);
    return Step::Failed;
}

// A new name, never over another file: a link and an unlink, or a rename
// that refuses to replace.
Step RenameNew(const Place& src, const Place& dst, const std::string& target) {
    switch (RenameNoReplace(src.Dir(), src.leaf.c_str(), dst.Dir(), dst.leaf.c_str())) {
        case Fast::Done: return Step::Done;
        case Fast::Failed: return Failure(target);
        case Fast::Unsupported: break;
    }
    if (linkat(src.Dir(), src.leaf.c_str(), dst.Dir(), dst.leaf.c_str(), 0) == 0) {
        unlinkat(src.Dir(), src.leaf.c_str(), 0);
        return Step::Done;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EMLINK) return Failure(target);
    // No hard links here: the name is checked, then taken.
    struct stat st;
    if (fstatat(dst.Dir(), dst.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) errno = EEXIST;
    else if (errno == ENOENT && renameat(src.Dir(), src.leaf.c_str(), dst.Dir(), dst.leaf.c_str()) == 0)
        return Step::Done;
    return Failure(target);
}

// False, with the error set, when the target may not be replaced as asked;
// exists tells whether there is one.
bool CheckTarget(const struct stat& from, const Place& dst, const std::string& target, const ListedTarget& listed,
                 bool& exists) {
    const TargetName name = LookAtTarget(dst, target, from, listed);
    exists = name != TargetName::Free;
    return name != TargetName::Refused;
}

// The copy is on disk before the source goes, and the source goes only if
// it is still the file that was copied.
bool CopyAndDelete(const Place& src, const std::string& source, const std::string& target,
                   const ListedTarget& listed) {
    struct stat copied, now;
    if (!CopyViaTemporary(source, target, listed, Flush::ToDisk, &copied)) return false;
    if (fstatat(src.Dir(), src.leaf.c_str(), &now, 0) != 0 || !Unchanged(copied, now)) {
        SetError(err::SharingViolation);
        return false;
    }
    if (unlinkat(src.Dir(), src.leaf.c_str(), 0) != 0) {
        CaptureErrno(source);
        return false;
    }
    return true;
}

}  // namespace

bool MoveFile(const std::string& source, const std::string& target, const ListedTarget& listed) {
    const auto src = PlaceOf(source), dst = PlaceOf(target);
    if (!src || !dst) return false;
    struct stat from;
    if (fstatat(src->Dir(), src->leaf.c_str(), &from, 0) != 0) {
        CaptureErrno(source);
        return false;
    }
    if (!S_ISREG(from.st_mode)) {
        SetError(S_ISDIR(from.st_mode) ? err::AccessDenied : err::InvalidFunction);
        return false;
    }
    bool exists = false;
    if (!CheckTarget(from, *dst, target, listed, exists)) return false;
    Step step = Step::Done;
    if (!exists) {
        step = RenameNew(*src, *dst, target);
    } else if (renameat(src->Dir(), src->leaf.c_str(), dst->Dir(), dst->leaf.c_str()) != 0) {
        step = Failure(target);
    }
    if (step == Step::OtherFileSystem) return CopyAndDelete(*src, source, target, listed);
    if (step == Step::Failed && LastError() == err::FileNotFound) SetError(err::PathNotFound);
    return step == Step::Done;
}

}  // namespace plat::posix
