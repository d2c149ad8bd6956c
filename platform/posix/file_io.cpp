// POSIX only: open/read/write/close on file descriptors and the replace-by-rename of a whole file.
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/error.h"
#include "platform/posix/copy.h"
#include "platform/posix/fd.h"
#include "platform/posix/open_directory.h"
#include "platform/posix/os_error.h"
#include "platform/posix/read_ready.h"

namespace plat {

// Reads and writes files through one descriptor per File, and replaces a whole file by writing a
// temporary one beside it and renaming that over the old name. Open and OpenIn both end in OpenAt,
// which hands over a checked descriptor or an invalid one with the error recorded; handle_ then
// owns it until Close or the destructor. The assertion matters because an invalid Fd's released
// value goes straight into handle_, where IsOpen must see it as no file.
static_assert(kNoFile == posix::kInvalidFile);

// The result of this close is lost; a writer who needs it calls Close() first.
File::~File() { posix::Fd closing(handle_); }

namespace {

int FlagsOf(File::Mode mode) {
    switch (mode) {
    case File::Mode::Read: return O_CLOEXEC | O_RDONLY;
    // A pipe waiting for a writer must not hold the open up.
    case File::Mode::ReadListed: return O_CLOEXEC | O_RDONLY | O_NONBLOCK | O_NOCTTY;
    case File::Mode::Create: return O_CLOEXEC | O_WRONLY | O_CREAT | O_TRUNC;
    case File::Mode::Append: return O_CLOEXEC | O_WRONLY | O_APPEND;
    // A pipe without a reader must not hold the open up either.
    case File::Mode::AppendRegular: return O_CLOEXEC | O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY;
    }
    return O_CLOEXEC | O_RDONLY;
}

// The open file, checked for what the mode asks; invalid when it is not.
posix::Fd OpenAt(int dir, const char* leaf, const std::string& path, File::Mode mode) {
    posix::Fd fd(openat(dir, leaf, FlagsOf(mode), 0666));
    if (!fd.valid()) {
        // A pipe that no one reads, opened without waiting for a reader.
        if (errno == ENXIO && mode == File::Mode::AppendRegular) SetError(err::InvalidFunction);
        else posix::CaptureErrno(path);
        return fd;
    }
    // A directory cannot be opened as a file on Windows either.
    struct stat st;
    if (mode == File::Mode::Read && fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetError(err::AccessDenied);
        return posix::Fd();
    }
    if (mode == File::Mode::ReadListed || mode == File::Mode::AppendRegular) {
        if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            SetError(err::InvalidFunction);
            return posix::Fd();
        }
        if (mode == File::Mode::ReadListed) posix::ReadyToRead(fd.get(), st);
        else posix::ClearNonBlocking(fd.get());
    }
    return fd;
}

}  // namespace

Result File::Open(const std::string& path, Mode mode) {
    if (IsOpen()) Close();
    const auto at = posix::PlaceOf(path);
    if (!at) return Result::OfLastCall(false);
    handle_ = OpenAt(at->Dir(), at->leaf.c_str(), path, mode).release();
    return Result::OfLastCall(IsOpen());
}

Result File::OpenIn(const OpenDirectory* dir, const std::string& name, const std::string& path, Mode mode) {
    if (!dir) return Open(path, mode);
    if (IsOpen()) Close();
    handle_ = OpenAt(dir->fd.get(), name.c_str(), path, mode).release();
    return Result::OfLastCall(IsOpen());
}

std::optional<FileIdentity> File::Identity() const {
    struct stat st;
    if (!IsOpen() || fstat(handle_, &st) != 0) {
        posix::CaptureErrno();
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

long long File::Read(void* buf, std::size_t n) {
    if (!IsOpen()) {
        SetError(err::InvalidHandle);
        return -1;
    }
    // Only an interrupted call is repeated. A short count goes back as it is, and 0 means the end
    // of the file.
    for (;;) {
        const ssize_t got = read(handle_, buf, n);
        if (got >= 0) return got;
        if (errno != EINTR) {
            posix::CaptureErrno();
            return -1;
        }
    }
}

long long File::ReadAt(void* buf, std::size_t n, std::uint64_t offset) {
    if (!IsOpen()) {
        SetError(err::InvalidHandle);
        return -1;
    }
    for (;;) {
        // pread leaves the file position alone, so ReadAt does not disturb a sequence of Read
        // calls.
        const ssize_t got = pread(handle_, buf, n, static_cast<off_t>(offset));
        if (got >= 0) return got;
        if (errno != EINTR) {
            posix::CaptureErrno();
            return -1;
        }
    }
}

bool File::Write(const void* buf, std::size_t n) {
    if (!IsOpen()) {
        SetError(err::InvalidHandle);
        return false;
    }
    if (posix::WriteAll(handle_, static_cast<const char*>(buf), n)) return true;
    posix::CaptureErrno();
    return false;
}

bool File::Close() {
    if (!IsOpen()) {
        SetError(err::InvalidHandle);
        return false;
    }
    // handle_ is emptied before the close, so even a failed close leaves the File closed and the
    // destructor cannot close the same number again.
    posix::Fd closing(std::exchange(handle_, kNoFile));
    if (closing.Close()) return true;
    posix::CaptureErrno();
    return false;
}

bool ReplaceFileContents(const std::string& path, const std::string& text, Hidden) {
    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    // Renaming over a read-only file would succeed here but not on Windows.
    if (exists && (S_ISDIR(st.st_mode) || !(st.st_mode & S_IWUSR))) {
        SetError(err::AccessDenied);
        return false;
    }
    std::string temp;
    posix::Fd fd = posix::CreateTemporaryBeside(path, temp);
    if (!fd.valid()) {
        posix::CaptureErrno(temp);
        return false;
    }
    // A new file gets the usual permissions; a replaced one keeps its own.
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = exists ? st.st_mode & 07777 : 0666 & ~mask;
    bool ok = posix::WriteAll(fd.get(), text.data(), text.size()) && fchmod(fd.get(), mode) == 0;
    if (!ok) posix::CaptureErrno();
    if (!fd.Close() && ok) {
        posix::CaptureErrno();
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    if (ok) posix::CaptureErrno(path);
    unlink(temp.c_str());
    return false;
}

bool ReadersBlockReplace() { return false; }

}  // namespace plat
