// Win32 side of the special trees: no users or mounts to switch; links are
// made and removed by the host's tools, which Wine runs and whose links it
// shows as directory reparse points.
#include "tests/support/special_trees.h"

#include <stdexcept>

namespace ts {

namespace {

bool RunHostTool(const std::string& tool, std::vector<std::string> args) {
    for (std::string& arg : args) {
        if (arg.size() >= 2 && (arg[0] == 'Z' || arg[0] == 'z') && arg[1] == ':') arg.erase(0, 2);
        for (char& c : arg)
            if (c == '\\') c = '/';
    }
    return Run("Z:\\bin\\" + tool, args, ".").exitCode == 0;
}

}  // namespace

void GiveToOrdinaryUser(const std::string&) {}

RunResult RunSpecial(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                     bool, const std::vector<BindMount>& mounts) {
    if (!mounts.empty()) throw std::runtime_error("no bind mounts on this build");
    return Run(program, args, cwd);
}

void MakeDirectoryLink(const std::string& target, const std::string& link) {
    if (!RunHostTool("ln", {"-s", "-T", target, link})) throw std::runtime_error("cannot link " + link);
}

void RemoveDirectoryLink(const std::string& link) { RunHostTool("rm", {"-f", link}); }

void MakeDeepTree(const std::string&, const std::string&, int, const std::string&) {
    throw std::runtime_error("deep trees are made on the POSIX build only");
}

std::string DeepDump(const std::string&) { throw std::runtime_error("deep trees are read on the POSIX build only"); }

}  // namespace ts
