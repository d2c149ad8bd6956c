// POSIX only: opendir/readdir and fstatat; the mask is matched by WildcardMatch.
#include "platform/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/error.h"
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
};

DirSearch::DirSearch(const std::string& pattern) : impl_(std::make_unique<Impl>()) {
    if (pattern.empty()) {
        SetError(err::PathNotFound);
        return;
    }
    const std::size_t slash = pattern.find_last_of('/');
    std::string dirPart = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
    impl_->mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    if (impl_->mask.empty()) {
        SetError(err::FileNotFound);
        return;
    }
    impl_->dir = opendir(dirPart.c_str());
    if (!impl_->dir) {
        // A directory part that is missing or no directory is a bad path.
        SetError(errno == ENOENT || errno == ENOTDIR ? err::PathNotFound : MapErrno(errno));
    }
}

DirSearch::~DirSearch() {
    if (impl_->dir) closedir(impl_->dir);
}

bool DirSearch::Next(DirEntry& entry) {
    if (!impl_->dir) return false;
    for (;;) {
        errno = 0;
        const dirent* d = readdir(impl_->dir);
        if (!d) {
            SetError(errno ? MapErrno(errno) : impl_->foundAny ? err::NoMoreFiles : err::FileNotFound);
            closedir(impl_->dir);
            impl_->dir = nullptr;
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
        // Links are followed; one that leads nowhere is not there.
        if (fstatat(dirfd(impl_->dir), d->d_name, &st, 0) != 0) continue;
        entry.name = d->d_name;
        entry.size = static_cast<std::uint64_t>(st.st_size);
        entry.attributes = posix::AttributesOf(st, entry.name);
        entry.lastWrite = posix::DosTimeOf(st);
        entry.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
        impl_->foundAny = true;
        return true;
    }
}

}  // namespace plat
