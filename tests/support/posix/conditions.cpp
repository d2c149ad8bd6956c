// POSIX answers to the named conditions of conditions.h.
#include "tests/support/conditions.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace ts {

bool IsWindowsBuild() { return false; }

// Root passes the kernel's permission checks whatever the mode bits say.
bool IgnoresPermissions() { return geteuid() == 0; }

bool AnsiCodePageIs1252() { return false; }

// Offers /dev/shm only when its device number differs from that of path and it can be written to.
// If either cannot be examined, or path already lies there, the answer is empty.
std::string OtherFileSystemThan(const std::string& path) {
    struct stat a, b;
    const char* other = "/dev/shm";
    if (stat(path.c_str(), &a) != 0 || stat(other, &b) != 0 || a.st_dev == b.st_dev || access(other, W_OK) != 0)
        return {};
    return other;
}

namespace {

// Whether a forked child manages the step (exit code 0).
bool ChildManages(bool (*step)()) {
    // The steps change the user or the mounts of the whole process for good, so they are tried in
    // a child. _exit keeps that child from running the runner's exit handlers or flushing its copy
    // of the stdio buffers.
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) _exit(step() ? 0 : 1);
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The user goes last: once setuid has given up root, setgroups and setgid would be refused.
bool DropToNobody() { return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0; }

bool BindMountOwnRoot() {
    // Making every mount private comes before the new mount, which could otherwise spread out of
    // this namespace where mounts are shared.
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("/", "/", nullptr, MS_BIND, nullptr) == 0;
}

bool MountTmpfsOwn() {
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", "/tmp", "tmpfs", 0, "size=1m") == 0;
}

}  // namespace

bool CanMountSmallFileSystem() {
    static const bool can = geteuid() == 0 && ChildManages(MountTmpfsOwn);
    return can;
}

bool CanMakeUnreadableDirectories() {
    // Mode bits already bind an ordinary user, so only root has to prove that it can become one.
    // The answer is kept for the life of the process.
    static const bool can = geteuid() != 0 || ChildManages(DropToNobody);
    return can;
}

bool CanBindMount() {
    static const bool can = geteuid() == 0 && ChildManages(BindMountOwnRoot);
    return can;
}

// Not in a build with the address and undefined-behaviour sanitizers: their
// runtime needs descriptors of its own for its checks, and reports its own
// failure under a limit of a few.
#if defined(__SANITIZE_ADDRESS__)
bool CanLimitDescriptors() { return false; }
#else
bool CanLimitDescriptors() { return access("/bin/sh", X_OK) == 0; }
#endif

bool HasDirectoryLinks() { return true; }

bool HasFileLinks() { return true; }

bool ReachesPathsOfAnyLength() { return true; }

std::size_t HostPathLimit() { return 0; }

std::string ProcessorLimiter() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Processors 0 and 1 must both be open to this process; a mask of 2 and 3 gives an empty
    // answer even though it holds two.
    if (sched_getaffinity(0, sizeof set, &set) != 0 || !CPU_ISSET(0, &set) || !CPU_ISSET(1, &set)) return {};
    for (const char* path : {"/usr/bin/taskset", "/bin/taskset"})
        if (access(path, X_OK) == 0) return path;
    return {};
}

bool CanServeAShare() {
    static const bool can = [] {
        const char* source = std::getenv("SUITE_SOURCE_DIR");
        if (source == nullptr) return false;
        const std::string check = "bash '" + std::string(source) + "/scripts/share' check >/dev/null 2>&1";
        return std::system(check.c_str()) == 0;
    }();
    return can;
}

}  // namespace ts
