// POSIX side of the unusual trees: chown, a child of its own user and mounts,
// symbolic links, and deep trees through the shell's relative steps.
#include "tests/support/unusual_trees.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace ts {

namespace {

std::string Quoted(const std::string& text) {
    std::string q = "'";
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
    if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
    return out;
}

}  // namespace

void GiveToOrdinaryUser(const std::string& tree) {
    if (geteuid() != 0) return;
    const std::string id = std::to_string(kOrdinaryUser);
    Shell("chown -R -h " + id + ":" + id + " " + Quoted(tree));
}

std::string OwnerOf(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return {};
    return std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid);
}

RunResult RunSpecial(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                     bool asOrdinaryUser, const std::vector<BindMount>& mounts) {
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

void MakeDirectoryLink(const std::string& target, const std::string& link) {
    fs::create_directory_symlink(target, link);
}

void RemoveDirectoryLink(const std::string& link) {
    std::error_code ec;
    fs::remove(link, ec);
}

void MakeDeepTree(const std::string& root, const std::string& name, int levels, const std::string& contents) {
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
