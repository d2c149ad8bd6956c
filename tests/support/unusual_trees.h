// Trees and runs that need more than ordinary files: a run as an ordinary
// user (so that permissions apply), bind mounts seen by one run alone,
// directory links, and paths longer than the system's limit. Each has a
// named condition in conditions.h; call these only when it holds.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run.h"

namespace ts {

// The user that runs of RunAsOrdinaryUser use (nobody) when the tests run as
// root; otherwise the running user.
constexpr unsigned kOrdinaryUser = 65534;

// Hands every entry of the tree to the ordinary user (nothing to do unless root).
void GiveToOrdinaryUser(const std::string& tree);
// The owner and group of a file, "uid:gid" (POSIX); "" where files have none (Windows).
std::string OwnerOf(const std::string& path);
// Takes every permission from a directory, or gives the owner's back.
void SetUnreadable(const std::string& dir, bool unreadable);

struct BindMount {
    std::string source, target;
};
// Runs the program as the ordinary user and/or with bind mounts made in a
// mount namespace of the child's own, so nothing outlives the run.
RunResult RunSpecial(const std::string& program, const std::vector<std::string>& args,
                     const std::string& cwd, bool asOrdinaryUser, const std::vector<BindMount>& mounts = {});

// A file system of the given size (a tmpfs) mounted on dir for the life of
// the object, seen by the test's own process and the programs it runs, and
// by no other (a mount namespace of the process's own).
class SmallFileSystem {
public:
    SmallFileSystem(const std::string& dir, unsigned long long bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

private:
    std::string dir_;
};

// Runs a script of the host's shell with the paths, in the host's form, as its
// arguments $1, $2, ... (the Windows build under Wine runs the host's
// /bin/sh); true when it ends with exit code 0. The script holds no
// backslashes and no double quotes.
bool RunHostScript(const std::string& script, const std::vector<std::string>& paths);

// An exFAT file system of the given size in the image file, through FUSE on
// a loop device, mounted on dir (an empty directory) for the life of the
// object and seen by every process. Only where CanMountExfatThroughFuse().
class ExfatFileSystem {
public:
    ExfatFileSystem(const std::string& dir, const std::string& image, unsigned long long bytes);
    ~ExfatFileSystem();
    ExfatFileSystem(const ExfatFileSystem&) = delete;
    ExfatFileSystem& operator=(const ExfatFileSystem&) = delete;

private:
    std::string dir_, image_;
};

// Runs the program under limits of the system's resources (POSIX; see
// CanLimitThreads): at most processes processes and threads of its user
// (as the ordinary user when the tests run as root, since root has no such
// limit), and addressSpaceMiB of address space, each 0 for no limit.
struct Limits {
    unsigned processes = 0;
    unsigned addressSpaceMiB = 0;
};
RunResult RunUnderLimits(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                         const Limits& limits);

// A symbolic link (POSIX) or directory symbolic link (Windows) at link to target.
void MakeDirectoryLink(const std::string& target, const std::string& link);
// Removes such a link (not what it leads to); a test removes its links so
// that its scratch directory can be removed.
void RemoveDirectoryLink(const std::string& link);
// A symbolic link to a file, made by the host (the Windows build under Wine
// sees it as the file itself); text is the link's own text, "/" between names.
void MakeFileLink(const std::string& text, const std::string& link);

// Creates root/name/name/... levels deep (each level made relative to the
// last, so the whole path may pass the system's limit), with the file
// "leaf.txt" holding contents at the bottom and "level.txt" at each level.
void MakeDeepTree(const std::string& root, const std::string& name, int levels, const std::string& contents);
// The files of a tree of any depth with their contents, one "path contents"
// line each, sorted; empty when the tree is missing.
std::string DeepDump(const std::string& root);

}  // namespace ts
