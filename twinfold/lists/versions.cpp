/*
 * Moves a file about to be replaced or deleted into a stamped folder, under its path below the
 * side that holds it. One Versions object holds the shared state; until PrepareVersions creates
 * it, KeepVersion returns true and moves nothing. MakeVersionsFolder uses that object untested, so
 * it must come after PrepareVersions, and SetVersionSides must name the pair before KeepVersion is
 * asked about its files. IsVersionsFolder also runs on worker threads, hence the mutex around the
 * identity.
 */
#include "twinfold/lists/versions.h"

#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/run_options.h"
#include "twinfold/lists/dir_touches.h"
#include "twinfold/lists/list_paths.h"

namespace {

struct Versions {
    std::string folder;  // without a final separator
    std::string stamp;
    std::string name;    // the folder's last component
    // Asked for by the workers that read lists, set once the folder is made.
    std::mutex identityMutex;
    std::optional<plat::DirectoryIdentity> identity;
    std::string side1, side2;
};

std::unique_ptr<Versions>& State() {
    static std::unique_ptr<Versions> state;
    return state;
}

std::string WithoutTrailingSeparator(std::string path) {
    // "out//" becomes "out", while "/" stays whole and a drive prefix is never cut into.
    while (path.size() > 1 && plat::IsSeparator(path.back()) && plat::DrivePrefixLength(path) < path.size())
        path.pop_back();
    return path;
}

// Called once, on the run thread, before any worker asks for the time.
std::string RunStamp() {
    const std::time_t t = std::time(nullptr);
    char text[32] = "";
    if (const std::tm* local = std::localtime(&t)) std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", local);
    return text;
}

// Makes the directory and its missing parents; another maker meanwhile is
// no failure.
bool MakeLevels(const std::string& dir) {
    // An empty path or a bare drive prefix has nothing to make, and ends the recursion.
    if (dir.empty() || plat::DrivePrefixLength(dir) == dir.size()) return true;
    if (const auto attributes = plat::GetAttributes(dir)) return (*attributes & plat::AttrDirectory) != 0;
    const std::size_t sep = plat::LastSeparator(dir);
    // For "a/b/c" where only "a" exists, the call for "a/b" makes that level first, then this one
    // makes "c". A separator at position 0 is the root, which is not asked for.
    if (sep != std::string::npos && sep > 0 && !MakeLevels(dir.substr(0, sep))) return false;
    if (plat::MakeDir(dir)) {
        NoteDirMadeOrRemoved(dir);
        return true;
    }
    const auto attributes = plat::GetAttributes(dir);
    return attributes && (*attributes & plat::AttrDirectory);
}

// The path below the top-level side that holds it (the longer, where one
// side lies in the other).
std::optional<std::string> Below(const Versions& v, const std::string& path) {
    const std::string* best = nullptr;
    // With sides "/a/" and "/a/b/", the path "/a/b/c.txt" lies in both, and the longer side leaves
    // "c.txt". The cut falls at the side's length, so a side must bring its final separator. A
    // path equal to a side is not below it.
    for (const std::string* side : {&v.side1, &v.side2})
        if (path.size() > side->size() && SameDirectoryText(path.substr(0, side->size()), *side) &&
            (!best || side->size() > best->size()))
            best = side;
    if (!best) return std::nullopt;
    return path.substr(best->size());
}

// "a.txt" as "a (2).txt": a dot that begins the name starts no extension.
std::string Numbered(const std::string& path, int n) {
    const std::size_t sep = plat::LastSeparator(path);
    const std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    std::size_t dot = path.rfind('.');
    // In "d.x/readme" the last dot belongs to the directory, and in "d/.profile" it begins the
    // name; both get the number at the very end.
    if (dot == std::string::npos || dot <= nameStart) dot = path.size();
    return path.substr(0, dot) + " (" + std::to_string(n) + ")" + path.substr(dot);
}

// The highest number KeepVersion tries for one path, which bounds its search for a free name.
constexpr int kMostNumbers = 999;

}  // namespace

std::string VersionPathOf(const std::string& folder, const std::string& stamp, const std::string& below) {
    const char sep = plat::Separator();
    return folder + sep + stamp + sep + below;
}

void PrepareVersions(const std::string& folder) {
    auto v = std::make_unique<Versions>();
    v->folder = WithoutTrailingSeparator(folder);
    v->stamp = RunStamp();
    const std::size_t sep = plat::LastSeparator(v->folder);
    v->name = sep == std::string::npos ? v->folder.substr(plat::DrivePrefixLength(v->folder))
                                       : v->folder.substr(sep + 1);
    v->identity.emplace(AsDirectory(v->folder));
    State() = std::move(v);
}

bool MakeVersionsFolder() {
    Versions& v = *State();
    if (Options().DryRun) return true;
    if (!MakeLevels(v.folder)) return false;
    const std::lock_guard<std::mutex> lock(v.identityMutex);
    // Taken again now that the folder exists, as the identity from PrepareVersions may date from
    // before it was made.
    v.identity.emplace(AsDirectory(v.folder));
    return true;
}

bool KeepsVersions() { return State() != nullptr; }

void SetVersionSides(const std::string& side1, const std::string& side2) {
    if (!State()) return;
    State()->side1 = side1;
    State()->side2 = side2;
}

bool IsVersionsFolder(const std::string& dir, const plat::DirEntry& entry) {
    Versions* v = State().get();
    // The name test comes first, so only an entry bearing the folder's name costs the lock and the
    // identity comparison.
    if (!v || !SameDirectoryText(entry.name, v->name)) return false;
    const std::lock_guard<std::mutex> lock(v->identityMutex);
    return v->identity->SameAs(dir + entry.name, entry.identity);
}

bool KeepVersion(const std::string& path) {
    const auto& v = State();
    if (!v) return true;
    const std::optional<std::string> below = Below(*v, path);
    if (!below) {
        RunError("Could not keep " + path);
        return false;
    }
    const std::string place = VersionPathOf(v->folder, v->stamp, *below);
    // place stays the base of each numbered try, so a third file becomes "a (3).txt" and not "a
    // (2) (3).txt".
    std::string kept = place;
    // The wait comes before the test for existence, since pending work may still write or remove
    // either path.
    WaitForEffects(Effects{.writes = {PathKey(path), PathKey(place)}}, Removes::Yes);
    // A file gone meanwhile leaves nothing to keep.
    if (!plat::GetAttributes(path) && plat::LastError() == plat::err::FileNotFound) return true;
    if (Options().DryRun) {
        if (!Options().Quiet) PrintInOrder("Keeping " + path + " as " + kept + "\n");
        return true;
    }
    if (!MakeLevels(TargetDirectoryOf(place))) {
        RunError("Could not keep " + path);
        return false;
    }
    // Nothing that is there already is replaced: the next free number.
    for (int n = 2; plat::GetAttributes(kept) && n <= kMostNumbers; ++n) kept = Numbered(place, n);
    NoteTouched(TargetDirectoryOf(path));
    if (!plat::MoveOneFile(path, kept, std::nullopt)) {
        RunError("Could not keep " + path);
        return false;
    }
    if (!Options().Quiet) PrintInOrder("Keeping " + path + " as " + kept + "\n");
    return true;
}
