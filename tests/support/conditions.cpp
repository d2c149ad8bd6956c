#include "tests/support/conditions.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef _WIN32
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ts {

bool IsWindowsBuild() {
#ifdef _WIN32
    return true;
#else
    return false;
#endif
}

bool IgnoresPermissions() {
#ifdef _WIN32
    return false;
#else
    return geteuid() == 0;
#endif
}

#ifndef _WIN32
namespace {

// Whether a forked child manages the step (exit code 0).
bool ChildManages(bool (*step)()) {
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) _exit(step() ? 0 : 1);
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool DropToNobody() { return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0; }

bool BindMountOwnRoot() {
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("/", "/", nullptr, MS_BIND, nullptr) == 0;
}

}  // namespace
#endif

bool CanMakeUnreadableDirectories() {
#ifdef _WIN32
    return false;
#else
    static const bool can = geteuid() != 0 || ChildManages(DropToNobody);
    return can;
#endif
}

bool CanBindMount() {
#ifdef _WIN32
    return false;
#else
    static const bool can = geteuid() == 0 && ChildManages(BindMountOwnRoot);
    return can;
#endif
}

bool HasDirectoryLinks() {
    static const bool has = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path probe = fs::temp_directory_path(ec) / ("link-probe-" + std::to_string(std::rand()));
        fs::create_directories(probe / "target", ec);
        fs::create_directory_symlink(probe / "target", probe / "link", ec);
        const bool made = !ec && fs::is_symlink(probe / "link", ec);
        fs::remove_all(probe, ec);
        return made;
    }();
    return has;
}

bool ReachesPathsOfAnyLength() { return !IsWindowsBuild(); }

}  // namespace ts
