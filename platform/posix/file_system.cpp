// POSIX only: stat, unlink, mkdir, rmdir, rename and the copy through a temporary file.
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/directory_id.h"
#include "platform/error.h"
#include "platform/posix/at_path.h"
#include "platform/posix/copy.h"
#include "platform/posix/move.h"
#include "platform/posix/os_error.h"
#include "platform/posix/stat_info.h"

namespace plat {

namespace {

// Works on files and directories by path, mostly by resolving it with ReachPath to a directory and
// a leaf and then making the *at calls relative to that directory. Where a function checks before
// it acts, as Erase does, both steps thus start from the same directory. The helpers return a
// bool, and the public functions wrap it with Result::OfLastCall. Copying and moving are handed on
// to the posix functions.
std::string LastComponent(const std::string& path) {
    std::size_t end = path.size();
    while (end > 1 && path[end - 1] == '/') --end;
    // For "a/b//" end has stopped at 3, the slash is found at 1 and the name is "b". The path "/"
    // gives an empty name.
    const std::size_t slash = path.find_last_of('/', end - 1);
    const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(begin, end - begin);
}

}  // namespace

std::optional<unsigned> GetAttributes(const std::string& path) {
    if (path.empty()) {
        SetError(err::FileNotFound);
        return std::nullopt;
    }
    const auto at = posix::ReachPath(path);
    if (!at) return std::nullopt;
    struct stat st;
    if (fstatat(at->Dir(), at->leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        posix::CaptureErrnoAt(*at, path);
        return std::nullopt;
    }
    const bool link = S_ISLNK(st.st_mode);
    // Overwrites st with what the link leads to, which is why link was saved first. A link that
    // leads nowhere fails here.
    if (link && fstatat(at->Dir(), at->leaf.c_str(), &st, 0) != 0) {
        posix::CaptureErrnoAt(*at, path);
        return std::nullopt;
    }
    // Only a link to a directory is marked; a link to a file gets the attributes of that file
    // alone.
    const unsigned reparse = link && S_ISDIR(st.st_mode) ? AttrReparse : 0u;
    return posix::AttributesOf(st, LastComponent(path)) | reparse;
}

namespace {

bool Erase(const std::string& path) {
    const auto at = posix::ReachPath(path);
    if (!at) return false;
    const int dir = at->Dir();
    const char* leaf = at->leaf.c_str();
    struct stat st;
    if (fstatat(dir, leaf, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        posix::CaptureErrnoAt(*at, path);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        SetError(err::AccessDenied);
        return false;
    }
    // unlink() looks only at the directory's permissions; a read-only file
    // must stay, as it does on Windows. A link is judged by what it leads to.
    struct stat target;
    // Only the owner's write bit counts: 0444 is refused, 0644 is not. A link whose target cannot
    // be reached is not read-only, so it can still be erased.
    const bool readOnly = S_ISLNK(st.st_mode) ? fstatat(dir, leaf, &target, 0) == 0 && !(target.st_mode & S_IWUSR)
                                              : !(st.st_mode & S_IWUSR);
    if (readOnly) {
        SetError(err::AccessDenied);
        return false;
    }
    // Without AT_REMOVEDIR this removes the link itself, never the file behind it.
    if (unlinkat(dir, leaf, 0) != 0) {
        posix::CaptureErrnoAt(*at, path);
        return false;
    }
    return true;
}

bool Make(const std::string& path) {
    const auto at = posix::ReachPath(path);
    if (!at) return false;
    if (mkdirat(at->Dir(), at->leaf.c_str(), 0777) == 0) return true;
    // The name may be taken by a file as well as by a directory; both give AlreadyExists.
    if (errno == EEXIST) SetError(err::AlreadyExists);
    else posix::CaptureErrnoAt(*at, path);
    return false;
}

bool RemoveEmpty(const std::string& path) {
    // "dir/." names dir itself, as it does on Windows; rmdir() refuses it.
    std::string dir = path;
    while (dir.size() > 2 && dir.compare(dir.size() - 2, 2, "/.") == 0) dir.erase(dir.size() - 2);
    // By now "a/./." has become "a", while "/." stays as it is because the loop needs more than
    // two characters.
    const auto at = posix::ReachPath(dir);
    if (!at) return false;
    if (unlinkat(at->Dir(), at->leaf.c_str(), AT_REMOVEDIR) == 0) return true;
    // POSIX allows either errno for a directory that still has entries.
    if (errno == EEXIST || errno == ENOTEMPTY) SetError(err::DirNotEmpty);
    else posix::CaptureErrnoAt(*at, dir);
    return false;
}

}  // namespace

Result EraseFile(const std::string& path) { return Result::OfLastCall(Erase(path)); }

Result MakeDir(const std::string& path) { return Result::OfLastCall(Make(path)); }

Result RemoveDir(const std::string& path) { return Result::OfLastCall(RemoveEmpty(path)); }

Result CopyOneFile(const std::string& source, const std::string& target, const ListedTarget& listed,
                   Flush flush) {
    return Result::OfLastCall(posix::CopyViaTemporary(source, target, listed, flush));
}

Result CopyOneFileAt(const FileAt& source, const FileAt& target, const ListedTarget& listed, Flush flush) {
    return Result::OfLastCall(posix::CopyViaTemporary(source, target, listed, flush));
}

Result MoveOneFile(const std::string& source, const std::string& target, const ListedTarget& listed) {
    return Result::OfLastCall(posix::MoveFile(source, target, listed));
}

// Device and inode of an existing directory.
bool DirectoryIdOf(const std::string& path, std::uint64_t& volume, std::uint64_t& file) {
    const auto at = posix::ReachPath(path);
    if (!at) return false;
    struct stat st;
    // Follows links, so a link to a directory yields the identity of that directory.
    if (fstatat(at->Dir(), at->leaf.c_str(), &st, 0) != 0) {
        posix::CaptureErrnoAt(*at, path);
        return false;
    }
    volume = static_cast<std::uint64_t>(st.st_dev);
    file = static_cast<std::uint64_t>(st.st_ino);
    // For anything but a directory the result is false although volume and file are already filled
    // in.
    return S_ISDIR(st.st_mode);
}

}  // namespace plat
