// POSIX only: fdopendir/readdir and fstatat; the mask is matched as WildcardMatch matches.
// The names are read whole first and given in the order of their bytes, as
// NTFS gives them: the order of a hash or of creation would differ from one
// machine, file system and run to the next.
#include "platform/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/error.h"
#include "platform/posix/at_path.h"
#include "platform/posix/os_error.h"
#include "platform/posix/stat_info.h"
#include "platform/wildcard.h"

namespace plat {

namespace {

bool IsDotEntry(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

bool IsAbsent(int error) { return error == ENOENT || error == ELOOP || error == ENOTDIR; }

// A directory part that is a link leading nowhere is not a missing
// directory: what it leads to may well be there when its disk is.
bool IsDanglingLink(const posix::AtPath& at) {
    std::string leaf = at.leaf;
    while (leaf.size() > 1 && leaf.back() == '/') leaf.pop_back();
    struct stat st;
    return fstatat(at.Dir(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

struct DirSearch::Impl {
    // A name in the text of all names; its first eight bytes, as one number
    // of the same order, decide most comparisons of the sort without a
    // look at the text.
    struct Name {
        std::uint64_t head;
        std::uint32_t offset, length;
        unsigned char type;  // d_type
    };

    DIR* dir = nullptr;
    std::string mask;
    std::optional<WildcardMask> matcher;  // the mask, read once
    bool foundAny = false;
    SearchEnd end = SearchEnd::Complete;
    std::vector<Name> names;  // those the mask matched, in byte order
    std::string text;         // the names, each ended by a NUL
    std::size_t next = 0;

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
        const int error = errno;
        if (error == ENOENT && IsDanglingLink(*at)) search.Finish(SearchEnd::Unreadable, MapErrno(error));
        else search.FailWith(error);
        return;
    }
    fd.release();  // the DIR owns it now
}

enum class Look { Found, Vanished, Unreadable, Failed };

// Links to directories are marked, not followed into; other links are
// followed. A name gone since it was read is not there; a link that cannot
// be followed (it leads nowhere, in a loop, or where the program may not
// look) is there but unreadable; a name that cannot be looked at itself
// fails the search, with errno.
Look StatEntry(int dirFd, const char* name, unsigned char type, struct stat& st, bool& link, bool& dirLink,
               LinkIdentity& linkId) {
    link = dirLink = false;
    if (type != DT_LNK && type != DT_UNKNOWN) {
        if (fstatat(dirFd, name, &st, 0) == 0) return Look::Found;
        return IsAbsent(errno) ? Look::Vanished : Look::Failed;
    }
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Look::Vanished : Look::Failed;
    if (!S_ISLNK(st.st_mode)) return Look::Found;
    linkId = posix::LinkIdentityOf(st);
    if (fstatat(dirFd, name, &st, 0) != 0) return Look::Unreadable;
    link = true;
    dirLink = S_ISDIR(st.st_mode);
    return Look::Found;
}

}  // namespace

namespace {

std::uint64_t HeadOf(const char* name, std::size_t length) {
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < 8; ++i)
        head = head << 8 | (i < length ? static_cast<unsigned char>(name[i]) : 0u);
    return head;
}

// Names hold no NUL, so a name that is the start of another comes first.
struct ByBytes {
    const char* text;
    bool operator()(const DirSearch::Impl::Name& a, const DirSearch::Impl::Name& b) const {
        if (a.head != b.head) return a.head < b.head;
        if (a.length <= 8 || b.length <= 8) return a.length < b.length;
        const std::uint32_t common = (a.length < b.length ? a.length : b.length) - 8;
        const int order = std::memcmp(text + a.offset + 8, text + b.offset + 8, common);
        return order != 0 ? order < 0 : a.length < b.length;
    }
};

// Every name of the directory that the mask matches, sorted; false, with
// the search ended, when the directory could not be read to its end.
bool ReadNames(DirSearch::Impl& search) {
    for (;;) {
        errno = 0;
        const dirent* d = readdir(search.dir);
        if (!d) break;
        if (!search.matcher->Matches(d->d_name)) continue;
        const std::size_t length = std::strlen(d->d_name);
        search.names.push_back({HeadOf(d->d_name, length), static_cast<std::uint32_t>(search.text.size()),
                                static_cast<std::uint32_t>(length), d->d_type});
        search.text.append(d->d_name, length + 1);
    }
    if (errno) {
        search.names.clear();
        search.text.clear();
        search.FailWith(errno == ENOENT ? EIO : errno);
        return false;
    }
    std::sort(search.names.begin(), search.names.end(), ByBytes{search.text.data()});
    return true;
}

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
    if (!impl_->dir) return;
    impl_->matcher.emplace(impl_->mask);
    ReadNames(*impl_);
}

DirSearch::~DirSearch() {
    if (impl_->dir) closedir(impl_->dir);
}

SearchEnd DirSearch::End() const { return impl_->end; }

bool DirSearch::Next(DirEntry& entry) {
    if (!impl_->dir) return false;
    for (;;) {
        if (impl_->next == impl_->names.size()) {
            impl_->Finish(SearchEnd::Complete, impl_->foundAny ? err::NoMoreFiles : err::FileNotFound);
            return false;
        }
        const Impl::Name& name = impl_->names[impl_->next++];
        const char* text = impl_->text.data() + name.offset;
        if (IsDotEntry(text)) {
            entry = DirEntry();
            entry.name.assign(text, name.length);
            entry.attributes = AttrDirectory;
            impl_->foundAny = true;
            return true;
        }
        struct stat st;
        bool link = false, dirLink = false;
        LinkIdentity linkId;
        switch (StatEntry(dirfd(impl_->dir), text, name.type, st, link, dirLink, linkId)) {
            case Look::Found: break;
            case Look::Vanished: continue;
            case Look::Unreadable: {
                const int why = errno;
                entry = DirEntry();
                entry.error = MapErrno(why);
                entry.name.assign(text, name.length);
                entry.attributes = AttrSystem | (text[0] == '.' ? AttrHidden : 0u);
                entry.state = EntryState::Unreadable;
                impl_->foundAny = true;
                return true;
            }
            case Look::Failed:
                // Names that can be listed but not looked at (no search permission).
                impl_->Finish(SearchEnd::Unreadable, MapErrno(errno));
                return false;
        }
        entry.state = EntryState::Read;
        entry.name.assign(text, name.length);
        entry.size = static_cast<std::uint64_t>(st.st_size);
        entry.attributes = posix::AttributesOf(st, entry.name) | (dirLink ? AttrReparse : 0u);
        entry.lastWrite = posix::LastWriteOf(st);
        entry.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
        entry.throughLink = link && !dirLink;
        entry.linkIdentity = entry.throughLink ? linkId : LinkIdentity();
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
    std::sort(names.begin(), names.end());
    return names;
}

bool SystemBitMarksFiles() { return false; }

}  // namespace plat
