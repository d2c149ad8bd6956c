/*
 * Builds and runs the special trees on either system, with _WIN32 choosing the branch inside each
 * function. The POSIX branches use chown, mount namespaces and symbolic links directly, and hand
 * deep trees to the shell through Shell, with each path passed through Quoted. The Windows
 * branches refuse bind mounts and make links by running the host's own tools under Wine. Failures
 * mostly surface as exceptions, while a failed preparation inside a child shows up only in the
 * run's exit code.
 */
#include "tests/support/special_trees.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#ifndef _WIN32
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace ts {

namespace {

// A quote inside the text closes the word, adds an escaped quote and reopens it: a'b becomes
// 'a'\''b'.
std::string Quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A shell command for the POSIX build's tree helpers; they are not reached
// on the Windows build (their conditions do not hold there).
std::string Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    char buf[4096];
    std::size_t got;
    while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, got);
    // pclose gives the shell's end status, so a failing command throws even if it printed
    // something.
    if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
    return out;
}

}  // namespace

void GiveToOrdinaryUser(const std::string& tree) {
#ifndef _WIN32
    if (geteuid() != 0) return;
    const std::string id = std::to_string(kOrdinaryUser);
    Shell("chown -R -h " + id + ":" + id + " " + Quoted(tree));
#else
    (void)tree;
#endif
}

void SetUnreadable(const std::string& dir, bool unreadable) {
    // perms::none replaces all permission bits, and owner_all then gives back the owner's bits
    // alone, not the earlier mode.
    fs::permissions(dir, unreadable ? fs::perms::none : fs::perms::owner_all);
}

RunResult RunSpecial(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                     bool asOrdinaryUser, const std::vector<BindMount>& mounts) {
#ifndef _WIN32
    // RunPrepared calls this in the child, where a false answer ends the run with code 126.
    const auto prepare = [&]() {
        if (!mounts.empty()) {
            if (unshare(CLONE_NEWNS) != 0) return false;
            // Without this, bind mounts could spread to the namespace the child came from.
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
            for (const BindMount& m : mounts)
                if (mount(m.source.c_str(), m.target.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
        }
        if (asOrdinaryUser && geteuid() == 0) {
            // Groups go first, then the group id, then the user id, since each step needs rights
            // that setuid takes away.
            if (setgroups(0, nullptr) != 0 || setgid(kOrdinaryUser) != 0 || setuid(kOrdinaryUser) != 0)
                return false;
        }
        return true;
    };
    return RunPrepared(program, args, cwd, prepare);
#else
    (void)asOrdinaryUser;
    // Bind mounts are refused outright here, while asOrdinaryUser is ignored and the program runs
    // as the current user.
    if (!mounts.empty()) throw std::runtime_error("no bind mounts on this build");
    return Run(program, args, cwd);
#endif
}

#ifdef _WIN32
namespace {

// Wine makes and removes no symbolic links of its own, but shows its host's
// as directory reparse points, and runs the host's programs.
bool RunHostTool(const std::string& tool, std::vector<std::string> paths) {
    for (std::string& path : paths) {
        // Drive Z: is where Wine shows the host's root, so Z:\tmp\a becomes /tmp/a. Options such
        // as "-s" pass through unchanged.
        if (path.size() >= 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':') path.erase(0, 2);
        for (char& c : path)
            if (c == '\\') c = '/';
    }
    return Run("Z:\\bin\\" + tool, paths, ".").exitCode == 0;
}

}  // namespace
#endif

void MakeDirectoryLink(const std::string& target, const std::string& link) {
#ifdef _WIN32
    // With -T, ln treats link as the name to create, even if a directory of that name exists, and
    // does not put the new link inside it.
    if (RunHostTool("ln", {"-s", "-T", target, link})) return;
    throw std::runtime_error("cannot link " + link + " to " + target);
#else
    fs::create_directory_symlink(target, link);
#endif
}

void RemoveDirectoryLink(const std::string& link) {
#ifdef _WIN32
    // The result is ignored, as the POSIX branch ignores its error code, so removal never fails a
    // test.
    RunHostTool("rm", {"-f", link});
#else
    std::error_code ec;
    fs::remove(link, ec);
#endif
}

void MakeDeepTree(const std::string& root, const std::string& name, int levels, const std::string& contents) {
    // Each step enters the directory just made, so no command gets the growing path. Passing
    // contents to printf through %s keeps its percent signs as they are.
    Shell("mkdir -p " + Quoted(root) + " && cd " + Quoted(root) + " && for i in $(seq " + std::to_string(levels) + "); do mkdir " + Quoted(name) +
          " && cd -P " + Quoted(name) + " && printf %s \"$i\" > level.txt || exit 1; done && printf %s " +
          Quoted(contents) + " > leaf.txt");
}

std::string DeepDump(const std::string& root) {
    // find builds each path itself and reads each file from its own directory:
    // no path is ever handed to the system whole.
    return Shell("cd " + Quoted(root) + " 2>/dev/null || exit 0; find . -type f -printf '%p ' -execdir cat {} \\; "
                 "-printf '\\n' | sort");
}

}  // namespace ts
