// POSIX only: stat, unlink, mkdir, rmdir, rename and the copy through a temporary file.
#include "platform/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/directory_id.h"
#include "platform/error.h"
#include "platform/posix/copy.h"
#include "platform/posix/move.h"
#include "platform/posix/os_error.h"
#include "platform/posix/stat_info.h"

namespace plat {

namespace {

std::string LastComponent(const std::string& path) {
    std::size_t end = path.size();
    while (end > 1 && path[end - 1] == '/') --end;
    const std::size_t slash = path.find_last_of('/', end - 1);
    const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(begin, end - begin);
}

}  // namespace

std::optional<unsigned> GetAttributes(const std::string& path) {
    struct stat st;
    if (path.empty()) {
        SetError(err::FileNotFound);
        return std::nullopt;
    }
    if (stat(path.c_str(), &st) != 0) {
        posix::CaptureErrno(path);
        return std::nullopt;
    }
    return posix::AttributesOf(st, LastComponent(path));
}

bool EraseFile(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        posix::CaptureErrno(path);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        SetError(err::AccessDenied);
        return false;
    }
    // unlink() looks only at the directory's permissions; a read-only file
    // must stay, as it does on Windows. A link is judged by what it leads to.
    struct stat target;
    const bool readOnly = S_ISLNK(st.st_mode) ? stat(path.c_str(), &target) == 0 && !(target.st_mode & S_IWUSR)
                                              : !(st.st_mode & S_IWUSR);
    if (readOnly) {
        SetError(err::AccessDenied);
        return false;
    }
    if (unlink(path.c_str()) != 0) {
        posix::CaptureErrno(path);
        return false;
    }
    return true;
}

bool MakeDir(const std::string& path) {
    if (mkdir(path.c_str(), 0777) == 0) return true;
    if (errno == EEXIST) SetError(err::AlreadyExists);
    else posix::CaptureErrno(path);
    return false;
}

bool RemoveDir(const std::string& path) {
    if (rmdir(path.c_str()) == 0) return true;
    if (errno == EEXIST) SetError(err::DirNotEmpty);
    else posix::CaptureErrno(path);
    return false;
}

bool CopyOneFile(const std::string& source, const std::string& target, const ListedTarget& listed,
                 Flush flush) {
    return posix::CopyViaTemporary(source, target, listed, flush);
}

bool MoveOneFile(const std::string& source, const std::string& target, const ListedTarget& listed) {
    return posix::MoveFile(source, target, listed);
}

// Device and inode of an existing directory.
bool DirectoryIdOf(const std::string& path, std::uint64_t& volume, std::uint64_t& file) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        posix::CaptureErrno(path);
        return false;
    }
    volume = static_cast<std::uint64_t>(st.st_dev);
    file = static_cast<std::uint64_t>(st.st_ino);
    return S_ISDIR(st.st_mode);
}

}  // namespace plat
