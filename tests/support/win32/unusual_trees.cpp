// Win32 side of the unusual trees: no users or mounts to switch; links are
// made and removed by the host's tools, which Wine runs and whose links it
// shows as directory reparse points; deep trees through the long form.
#include "tests/support/unusual_trees.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "tests/support/fixture.h"

namespace ts {

namespace {

// Turns each argument from a Wine path into the host path behind it: \\?\Z:\tmp\a loses the
// long-form prefix, then the drive, and ends as /tmp/a. The vector is taken by value, so the
// caller's strings stay unchanged. The result is true only for exit code 0.
bool RunHostTool(const std::string& tool, std::vector<std::string> args) {
    for (std::string& arg : args) {
        // The fixture's long form names the same host path.
        if (arg.rfind("\\\\?\\", 0) == 0) arg.erase(0, 4);
        if (arg.size() >= 2 && (arg[0] == 'Z' || arg[0] == 'z') && arg[1] == ':') arg.erase(0, 2);
        // Applies to every argument, path or not, so neither a script nor a link text can carry a
        // backslash through to the tool.
        for (char& c : arg)
            if (c == '\\') c = '/';
    }
    return Run("Z:\\bin\\" + tool, args, ".").exitCode == 0;
}

}  // namespace

// The shell takes the word after the script as $0, so the first path arrives as $1.
bool RunHostScript(const std::string& script, const std::vector<std::string>& paths) {
    std::vector<std::string> args = {"-c", script, "sh"};
    args.insert(args.end(), paths.begin(), paths.end());
    return RunHostTool("sh", args);
}

void GiveToOrdinaryUser(const std::string&) {}

RunResult RunUnderLimits(const std::string&, const std::vector<std::string>&, const std::string&, const Limits&) {
    throw std::runtime_error("no resource limits on this build");
}

std::string OwnerOf(const std::string&) { return {}; }

RunResult RunSpecial(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
                     bool, const std::vector<BindMount>& mounts) {
    // Mounts are refused instead of ignored, so a test that needs them cannot pass without them.
    if (!mounts.empty()) throw std::runtime_error("no bind mounts on this build");
    return Run(program, args, cwd);
}

SmallFileSystem::SmallFileSystem(const std::string&, unsigned long long) {
    throw std::runtime_error("no file systems to mount on this build");
}

SmallFileSystem::~SmallFileSystem() = default;

void MakeDirectoryLink(const std::string& target, const std::string& link) {
    // With -T, ln does not put the link inside an existing directory of that name.
    if (!RunHostTool("ln", {"-s", "-T", target, link})) throw std::runtime_error("cannot link " + link);
}

void MakeFileLink(const std::string& text, const std::string& link) {
    if (!RunHostTool("ln", {"-s", text, link})) throw std::runtime_error("cannot link " + link);
}

// Without -r, rm removes the link and leaves its target directory alone; a failure is not
// reported.
void RemoveDirectoryLink(const std::string& link) { RunHostTool("rm", {"-f", link}); }

// The fixture reaches every path through the long form.
void MakeDeepTree(const std::string& root, const std::string& name, int levels, const std::string& contents) {
    std::string dir = root;
    MakeDirs(dir);
    for (int i = 1; i <= levels; ++i) {
        dir = Join(dir, name);
        MakeDirs(dir);
        WriteFile(Join(dir, "level.txt"), std::to_string(i));
    }
    WriteFile(Join(dir, "leaf.txt"), contents);
}

std::string DeepDump(const std::string& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path top = FsPath(root);
    const std::size_t topLength = Utf8Of(top).size();
    std::vector<std::string> lines;
    // An error in the walk ends the loop without an exception, and the lines gathered so far are
    // still returned.
    for (auto it = fs::recursive_directory_iterator(top, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string full = Utf8Of(it->path());
        // Cutting off the root's length keeps the separator that follows it, so root\a\leaf.txt
        // becomes ./a/leaf.txt.
        std::string rel = "." + full.substr(topLength);
        std::replace(rel.begin(), rel.end(), '\\', '/');
        lines.push_back(rel + " " + ReadFile(full));
    }
    // Directory iteration has no specified order; sorting makes two dumps comparable.
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

}  // namespace ts
