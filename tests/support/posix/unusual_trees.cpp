// POSIX side of the unusual trees: chown, a child of its own user and mounts,
// symbolic links, and deep trees through the shell's relative steps.
#include "tests/support/unusual_trees.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace ts {

namespace {

std::string Quoted(const std::string& text) {
    std::string q = "'";
    // A single quote cannot stand inside single quotes, so each one closes the text, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    char buf[4096];
    std::size_t got;
    while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, got);
    // Any status but 0 throws, and the output read so far is lost. For a pipeline the shell
    // reports the status of its last command.
    if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
    return out;
}

}  // namespace

void GiveToOrdinaryUser(const std::string& tree) {
    if (geteuid() != 0) return;
    const std::string id = std::to_string(kOrdinaryUser);
    // With -h a symbolic link changes owner itself, and its target is left alone.
    Shell("chown -R -h " + id + ":" + id + " " + Quoted(tree));
}

std::string OwnerOf(const std::string& path) {
    struct stat st;
    // lstat reports the owner of a link rather than of its target; a failure gives an empty
    // string.
    if (lstat(path.c_str(), &st) != 0) return {};
    return std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid);
}

RunResult RunSpecial(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                     bool asOrdinaryUser, const std::vector<BindMount>& mounts) {
    // Runs in the forked child, so the runner keeps its own user and mounts. The mounts come
    // before the change of user because they need root. Any false ends the child with 126 before
    // the program starts.
    const auto prepare = [&]() {
        if (!mounts.empty()) {
            if (unshare(CLONE_NEWNS) != 0) return false;
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
            for (const BindMount& m : mounts)
                if (mount(m.source.c_str(), m.target.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
        }
        if (asOrdinaryUser && geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(kOrdinaryUser) != 0 || setuid(kOrdinaryUser) != 0)
                return false;
        }
        return true;
    };
    return RunPrepared(program, args, cwd, prepare);
}

SmallFileSystem::SmallFileSystem(const std::string& dir, unsigned long long bytes) : dir_(dir) {
    // This moves the test process itself into a mount namespace of its own, once, and it stays
    // there. Programs started later inherit the namespace and see the mount. A failure is
    // remembered too, and makes every later construction throw.
    static const bool ownNamespace = unshare(CLONE_NEWNS) == 0 &&
                                     mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    const std::string options = "size=" + std::to_string(bytes);
    if (!ownNamespace || mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
        throw std::runtime_error("cannot mount a file system on " + dir);
}

// MNT_DETACH takes the file system out of the tree at once, even if something in it is still open.
SmallFileSystem::~SmallFileSystem() { umount2(dir_.c_str(), MNT_DETACH); }

bool RunHostScript(const std::string& script, const std::vector<std::string>& paths) {
    // After -c and the script, "sh" becomes $0, so the first path is $1.
    std::vector<std::string> args = {"-c", script, "sh"};
    args.insert(args.end(), paths.begin(), paths.end());
    return Run("/bin/sh", args, ".").exitCode == 0;
}

RunResult RunUnderLimits(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                         const Limits& limits) {
    const auto prepare = [&]() {
        if (limits.processes) {
            // Root is not held to the process limit, so the child becomes the ordinary user first.
            // A limit of 0 skips the whole block.
            if (geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(kOrdinaryUser) != 0 || setuid(kOrdinaryUser) != 0))
                return false;
            // The kernel counts every process of that user against this limit, not just the
            // children of this one.
            const rlimit few{limits.processes, limits.processes};
            if (setrlimit(RLIMIT_NPROC, &few) != 0) return false;
            // The leak check of a sanitizer build runs at exit in a thread of
            // its own, which the limit refuses: it would fail every run.
            const char* const sanitizer = std::getenv("ASAN_OPTIONS");
            // The addition comes last so that it overrides an earlier setting: "a=1" becomes
            // "a=1:detect_leaks=0".
            const std::string options = (sanitizer && *sanitizer ? std::string(sanitizer) + ":" : "") + "detect_leaks=0";
            if (setenv("ASAN_OPTIONS", options.c_str(), 1) != 0) return false;
        }
        if (limits.addressSpaceMiB) {
            // Shifting by 20 turns MiB into bytes: 256 becomes 268435456.
            const rlim_t bytes = static_cast<rlim_t>(limits.addressSpaceMiB) << 20;
            const rlimit small{bytes, bytes};
            if (setrlimit(RLIMIT_AS, &small) != 0) return false;
        }
        return true;
    };
    return RunPrepared(program, args, cwd, prepare);
}

void MakeDirectoryLink(const std::string& target, const std::string& link) {
    fs::create_directory_symlink(target, link);
}

void MakeFileLink(const std::string& text, const std::string& link) { fs::create_symlink(text, link); }

void RemoveDirectoryLink(const std::string& link) {
    std::error_code ec;
    // Removes the link and not the directory it points to; errors, such as a link already gone,
    // are ignored.
    fs::remove(link, ec);
}

void MakeDeepTree(const std::string& root, const std::string& name, int levels, const std::string& contents) {
    // Each step makes and enters one directory by its short name, so the full path may outgrow the
    // system's limit. Three levels give level.txt files holding 1, 2 and 3 on the way down, and
    // leaf.txt beside the last.
    Shell("mkdir -p " + Quoted(root) + " && cd " + Quoted(root) + " && for i in $(seq " + std::to_string(levels) + "); do mkdir " + Quoted(name) +
          " && cd -P " + Quoted(name) + " && printf %s \"$i\" > level.txt || exit 1; done && printf %s " +
          Quoted(contents) + " > leaf.txt");
}

// Sorting makes the text independent of the order in which find meets the files. A root that
// cannot be entered gives an empty text, not an exception.
std::string DeepDump(const std::string& root) {
    // find builds each path itself and reads each file from its own directory:
    // no path is ever handed to the system whole.
    return Shell("cd " + Quoted(root) + " 2>/dev/null || exit 0; find . -type f -printf '%p ' -execdir cat {} \\; "
                 "-printf '\\n' | sort");
}

}  // namespace ts
