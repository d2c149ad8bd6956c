// POSIX only: openat, fdopendir and fstatat on the directory's own names,
// and the mount table where they do not tell.
#include "platform/case_folding.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/posix/at_path.h"
#include "platform/posix/mount_table.h"
#include "platform/posix/os_error.h"

namespace plat {

namespace {

constexpr int kNamesAsked = 8;

// The name with every ASCII letter in its other case; empty when it has none.
std::string OtherCase(const std::string& name) {
    std::string other = name;
    bool letter = false;
    for (char& c : other) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        else continue;
        letter = true;
    }
    return letter ? other : std::string();
}

std::vector<std::string> NamesIn(int dirFd) {
    std::vector<std::string> names;
    const int fd = dup(dirFd);
    if (fd < 0) return names;
    DIR* d = fdopendir(fd);
    if (!d) {
        close(fd);
        return names;
    }
    // A duplicate shares its offset with every other reader of the directory.
    rewinddir(d);
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
    return names;
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

// What the directory's names tell, if anything. A file system that folds
// case may give each spelling its own inode number (FUSE does), so a lookup
// that finds another number is asked whether the listing holds that spelling.
// The first names read serve: the whole listing is read only then.
std::optional<bool> AskNames(int dirFd) {
    const int fd = dup(dirFd);
    DIR* d = fd < 0 ? nullptr : fdopendir(fd);
    if (!d) {
        if (fd >= 0) close(fd);
        return std::nullopt;
    }
    std::optional<bool> told;
    int asked = 0;
    while (const dirent* e = asked < kNamesAsked && !told ? readdir(d) : nullptr) {
        const std::string name = e->d_name, other = OtherCase(name);
        if (other.empty() || name == "." || name == "..") continue;
        ++asked;
        struct stat mine {}, found {};
        if (fstatat(dirFd, name.c_str(), &mine, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (fstatat(dirFd, other.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) told = false;
            continue;
        }
        told = (mine.st_dev == found.st_dev && mine.st_ino == found.st_ino) || !Listed(NamesIn(dirFd), other);
    }
    closedir(d);
    return told;
}

std::string Parent(const std::string& dir) {
    std::string d = dir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    const std::size_t sep = d.rfind('/');
    if (sep == std::string::npos) return ".";
    return sep == 0 ? "/" : d.substr(0, sep);
}

bool Absent(int dirFd, const std::string& name) {
    struct stat st {};
    return fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

// A name no copy's temporary takes: a run that clears those never deletes
// a file caught between the two steps.
std::string HoldingName() {
    static std::atomic<unsigned> count{0};
    return ".~tn" + std::to_string(getpid()) + "." + std::to_string(count++);
}

bool Respell(int fd, const std::string& from, const std::string& to) {
    const std::string hold = HoldingName();
    if (Listed(NamesIn(fd), to) || !Absent(fd, hold)) {
        SetError(err::FileExists);
        return false;
    }
    if (renameat(fd, from.c_str(), fd, hold.c_str()) != 0) {
        posix::CaptureErrno(from);
        return false;
    }
    // The listing, not a lookup: a system may still answer a spelling it
    // looked up before from its cache, for the entry now named hold.
    const bool free = !Listed(NamesIn(fd), to);
    if (free && renameat(fd, hold.c_str(), fd, to.c_str()) == 0) return true;
    if (free) posix::CaptureErrno(to);
    else SetError(err::FileExists);
    // The error of the step that failed is the one told.
    (void)renameat(fd, hold.c_str(), fd, from.c_str());
    return false;
}

}  // namespace

bool RespellName(const std::string& dir, const std::string& from, const std::string& to) {
    const auto at = posix::ReachPath(dir.empty() ? "." : dir);
    if (!at) return false;
    const int fd = openat(at->Dir(), at->leaf.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        posix::CaptureErrnoAt(*at, dir);
        return false;
    }
    const bool done = Respell(fd, from, to);
    close(fd);
    return done;
}

bool NamesFoldCase(const std::string& dir) {
    std::string at = dir.empty() ? "." : dir;
    int fd = open(at.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int up = 0; fd < 0 && errno == ENOENT && up < 64 && at != "/" && at != "."; ++up) {
        at = Parent(at);
        fd = open(at.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd >= 0) {
        const std::optional<bool> told = AskNames(fd);
        close(fd);
        if (told) return *told;
    }
    const posix::Mount mount = posix::MountOf(at);
    return FoldingMountType(mount.type, mount.options);
}

}  // namespace plat
