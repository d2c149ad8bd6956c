// POSIX only: fdopendir/readdir and fstatat; the mask is matched by WildcardMatch.
#include "platform/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/error.h"
#include "platform/posix/at_path.h"
#include "platform/posix/os_error.h"
#include "platform/posix/stat_info.h"
#include "platform/wildcard.h"

namespace plat {

namespace {

bool IsDotEntry(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

}  // namespace

struct DirSearch::Impl {
    DIR* dir = nullptr;
    std::string mask;
    bool foundAny = false;
    SearchEnd end = SearchEnd::Complete;

    void Finish(SearchEnd why, unsigned error) {
        end = why;
        SetError(error);
        if (dir) closedir(dir);
        dir = nullptr;
    }
    void FailWith(int error) {
        // A directory part that is missing or no directory is a bad path.
        const bool missing = error == ENOENT || error == ENOTDIR;
        Finish(missing ? SearchEnd::Missing : SearchEnd::Unreadable,
               missing ? err::PathNotFound : MapErrno(error));
    }
};

namespace {

// Opens the directory for the search, or ends the search with the reason.
void OpenDirectory(const std::string& path, DirSearch::Impl& search) {
    const auto at = posix::ReachPath(path);
    if (!at) {
        const unsigned error = LastError();
        search.Finish(error == err::PathNotFound ? SearchEnd::Missing : SearchEnd::Unreadable, error);
        return;
    }
    posix::Fd fd(openat(at->Dir(), at->leaf.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    search.dir = fd ? fdopendir(fd.get()) : nullptr;
    if (!search.dir) {
        search.FailWith(errno);
        return;
    }
    fd.release();  // the DIR owns it now
}

// Links to directories are marked, not followed into; other links are
// followed, and one that leads nowhere is not there (false, errno ENOENT).
bool StatEntry(int dirFd, const dirent* d, struct stat& st, bool& dirLink) {
    dirLink = false;
    if (d->d_type != DT_LNK && d->d_type != DT_UNKNOWN) return fstatat(dirFd, d->d_name, &st, 0) == 0;
    if (fstatat(dirFd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISLNK(st.st_mode)) return true;
    if (fstatat(dirFd, d->d_name, &st, 0) != 0) return false;
    dirLink = S_ISDIR(st.st_mode);
    return true;
}

bool IsAbsent(int error) { return error == ENOENT || error == ELOOP || error == ENOTDIR; }

}  // namespace

DirSearch::DirSearch(const std::string& pattern) : impl_(std::make_unique<Impl>()) {
    if (pattern.empty()) {
        impl_->Finish(SearchEnd::Missing, err::PathNotFound);
        return;
    }
    const std::size_t slash = pattern.find_last_of('/');
    std::string dirPart = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
    impl_->mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    OpenDirectory(dirPart, *impl_);
    if (impl_->dir && impl_->mask.empty()) impl_->Finish(SearchEnd::Complete, err::FileNotFound);
}

DirSearch::~DirSearch() {
    if (impl_->dir) closedir(impl_->dir);
}

SearchEnd DirSearch::End() const { return impl_->end; }

bool DirSearch::Next(DirEntry& entry) {
    if (!impl_->dir) return false;
    for (;;) {
        errno = 0;
        const dirent* d = readdir(impl_->dir);
        if (!d) {
            if (errno) impl_->FailWith(errno == ENOENT ? EIO : errno);
            else impl_->Finish(SearchEnd::Complete, impl_->foundAny ? err::NoMoreFiles : err::FileNotFound);
            return false;
        }
        if (!WildcardMatch(impl_->mask, d->d_name)) continue;
        if (IsDotEntry(d->d_name)) {
            entry = DirEntry();
            entry.name = d->d_name;
            entry.attributes = AttrDirectory;
            impl_->foundAny = true;
            return true;
        }
        struct stat st;
        bool dirLink = false;
        if (!StatEntry(dirfd(impl_->dir), d, st, dirLink)) {
            if (IsAbsent(errno)) continue;
            // Names that can be listed but not looked at (no search permission).
            impl_->Finish(SearchEnd::Unreadable, MapErrno(errno));
            return false;
        }
        entry.name = d->d_name;
        entry.size = static_cast<std::uint64_t>(st.st_size);
        entry.attributes = posix::AttributesOf(st, entry.name) | (dirLink ? AttrReparse : 0u);
        entry.lastWrite = posix::LastWriteOf(st);
        entry.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
        impl_->foundAny = true;
        return true;
    }
}

std::vector<std::string> SubdirectoryNamesHint(const std::string& dir) {
    std::vector<std::string> names;
    DirSearch::Impl search;
    OpenDirectory(dir.empty() ? "./" : dir, search);
    if (!search.dir) return names;
    while (const dirent* d = readdir(search.dir))
        if (d->d_type == DT_DIR && !IsDotEntry(d->d_name)) names.emplace_back(d->d_name);
    closedir(search.dir);
    return names;
}

bool SystemBitMarksFiles() { return false; }

}  // namespace plat
