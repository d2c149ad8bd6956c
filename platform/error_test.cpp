/*
 * Checks the errno translation row by row and that the stored error is the one last set.
 */
#include "platform/error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct ErrnoCase {
    int errnoValue;
    unsigned windows;
};

// Literal numbers rather than the err constants, so a constant changed by mistake fails here too.
// EDOM is not in the table and shows the fallback to 31.
const ErrnoCase kCases[] = {
    {0, 0},
    {ENOENT, 2},
    {ENOTDIR, 3},
    {EMFILE, 4},
    {ENFILE, 4},
    {EACCES, 5},
    {EPERM, 5},
    {EISDIR, 5},
    {EBADF, 6},
    {ENOMEM, 8},
    {EXDEV, 17},
    {EROFS, 19},
    {EBUSY, 32},
    {EEXIST, 80},
    {EINVAL, 87},
    {ENOSPC, 112},
    {EFBIG, 112},
    {ENOTEMPTY, 145},
    {ENAMETOOLONG, 206},
    {EIO, 31},
    {EDOM, 31},
};

TEST(ErrorNumbers, ErrnoValuesMapToWindowsNumbers) {
    for (const ErrnoCase& c : kCases) {
        SCOPED_TRACE(c.errnoValue);
        EXPECT_EQ(plat::MapErrno(c.errnoValue), c.windows);
    }
}

TEST(ErrorNumbers, LastErrorKeepsWhatWasSet) {
    plat::SetError(plat::err::SharingViolation);
    EXPECT_EQ(plat::LastError(), 32u);
    plat::SetError(0);
    EXPECT_EQ(plat::LastError(), 0u);
}

}  // namespace
