// POSIX only: openat, fdopendir and fstatat on the directory's own names,
// and the mount table where they do not tell.
#include "platform/case_folding.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/mount_table.h"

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
std::optional<bool> AskNames(int dirFd) {
    const std::vector<std::string> names = NamesIn(dirFd);
    int asked = 0;
    for (const std::string& name : names) {
        const std::string other = OtherCase(name);
        if (other.empty()) continue;
        if (++asked > kNamesAsked) break;
        struct stat mine {}, found {};
        if (fstatat(dirFd, name.c_str(), &mine, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (fstatat(dirFd, other.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) return false;
            continue;
        }
        if (mine.st_dev == found.st_dev && mine.st_ino == found.st_ino) return true;
        return !Listed(names, other);
    }
    return std::nullopt;
}

std::string Parent(const std::string& dir) {
    std::string d = dir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    const std::size_t sep = d.rfind('/');
    if (sep == std::string::npos) return ".";
    return sep == 0 ? "/" : d.substr(0, sep);
}

}  // namespace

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
