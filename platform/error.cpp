/*
 * Keeps the last platform error of each thread and translates errno values into the codes of err.
 * The two are separate steps: MapErrno only returns a code, and a caller that wants LastError or
 * Result::OfLastCall to see it must pass it to SetError.
 */
#include "platform/error.h"

#include <cerrno>

#include "platform/result.h"

namespace plat {

namespace {
thread_local unsigned g_lastError = 0;

struct ErrnoMapping {
    int errnoValue;
    unsigned windows;
};

// One flat table; a missing directory component is told apart from a missing
// file by the callers that know the path.
constexpr ErrnoMapping kErrnoTable[] = {
    {ENOENT, err::FileNotFound},
    {ENOTDIR, err::PathNotFound},
    {EMFILE, err::TooManyOpenFiles},
    {ENFILE, err::TooManyOpenFiles},
    {EACCES, err::AccessDenied},
    {EPERM, err::AccessDenied},
    {EISDIR, err::AccessDenied},
    {EROFS, err::WriteProtect},
    {EBADF, err::InvalidHandle},
    {ENOMEM, err::NotEnoughMemory},
    {EXDEV, err::NotSameDevice},
    {EBUSY, err::SharingViolation},
#ifdef ETXTBSY
    {ETXTBSY, err::SharingViolation},
#endif
    {EEXIST, err::FileExists},
    {EINVAL, err::InvalidParameter},
    {ENOSPC, err::DiskFull},
    {EFBIG, err::DiskFull},
#ifdef EDQUOT
    {EDQUOT, err::DiskFull},
#endif
    {ENAMETOOLONG, err::FilenameTooLong},
    {ENOTEMPTY, err::DirNotEmpty},
#ifdef ELOOP
    {ELOOP, err::InvalidName},
#endif
    {ENOSYS, err::NotSupported},
#ifdef EOPNOTSUPP
    {EOPNOTSUPP, err::NotSupported},
#endif
    {EIO, err::GeneralFailure},
};
}  // namespace

unsigned LastError() { return g_lastError; }

void SetError(unsigned code) { g_lastError = code; }

// Picks up whatever code the thread holds now, so call it before anything else can set another. On
// success a leftover code is ignored, not cleared.
Result Result::OfLastCall(bool ok) { return ok ? Done() : Failed(g_lastError); }

unsigned MapErrno(int errnoValue) {
    if (errnoValue == 0) return 0;
    for (const ErrnoMapping& m : kErrnoTable)
        if (m.errnoValue == errnoValue) return m.windows;
    // An errno value outside the table gets the same code as EIO, so callers cannot tell the two
    // apart.
    return err::GeneralFailure;
}

}  // namespace plat
