#include "tests/support/conditions.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "tests/support/fixture.h"
#include "tests/support/special_trees.h"

#ifdef _WIN32
#include <windows.h>
#else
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
        // In the tests' scratch area, which the host sees under the same name.
        const char* scratch = std::getenv("SUITE_TEST_TMP");
        const fs::path root = scratch && *scratch ? fs::path(HostPath(scratch)) : fs::temp_directory_path(ec);
        const fs::path probe = root / ("link-probe-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(std::rand()));
        fs::create_directories(probe / "target", ec);
        bool made = false;
        try {
            MakeDirectoryLink((probe / "target").string(), (probe / "link").string());
#ifdef _WIN32
            const DWORD attributes = GetFileAttributesA((probe / "link").string().c_str());
            made = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#else
            made = fs::is_symlink(probe / "link", ec);
#endif
        } catch (const std::exception&) {
        }
        RemoveDirectoryLink((probe / "link").string());
        fs::remove_all(probe, ec);
        return made;
    }();
    return has;
}

bool ReachesPathsOfAnyLength() { return !IsWindowsBuild(); }

}  // namespace ts
