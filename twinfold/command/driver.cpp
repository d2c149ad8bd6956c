#include "twinfold/command/driver.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/process.h"
#include "twinfold/command/actions.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/text_helpers.h"
#include "twinfold/command/invocation.h"
#include "twinfold/command/markers.h"
#include "twinfold/base/run_options.h"
#include "twinfold/lists/file_list.h"

void CompleteDriveOnly(std::string& text) {
    if (text.size() == 2 && plat::DrivePrefixLength(text) == 2) text += '.';
}

PathSplit SplitPath(const std::string& path) {
    const std::size_t drive = plat::DrivePrefixLength(path);
    const std::size_t sep = plat::LastSeparator(path);
    std::size_t cut = sep == std::string::npos ? drive : std::max(drive, sep + 1);
    const std::string name = path.substr(cut);
    if (name == "." || name == "..") cut = path.size();
    return PathSplit{path.substr(0, cut), path.substr(cut)};
}

namespace {

bool NamesCompareWithoutCase() {
    return plat::Resolve(plat::PathStyle::Native) == plat::PathStyle::Windows;
}

// A directory text as the platform's calls take it: empty or a bare drive
// means the current directory (of that drive).
std::string AsDirectory(std::string dir) {
    if (dir.size() == plat::DrivePrefixLength(dir)) dir += plat::IsShareDrive(dir) ? "\\." : ".";
    return dir;
}

bool SameDirectoryText(const std::string& a, const std::string& b) {
    return NamesCompareWithoutCase() ? EqualNoCase(a, b) : a == b;
}

void RunTopLevelPair(const DirPair& pair) {
    std::string t1 = pair.Dir1Str;
    std::string t2 = pair.Dir2Str;
    CompleteDriveOnly(t1);
    CompleteDriveOnly(t2);
    const PathSplit side1 = SplitPath(t1);
    if (!IsaDir(pair.Dir2Str)) RunAbort("Second parameter must be a directory.");
    if (SameDirectoryText(side1.Dir, t2) || plat::SameDirectory(AsDirectory(side1.Dir), t2))
        RunAbort("Twinfold must operate on two different directories.");
    // An empty side 2 is the current directory: a separator in front of the
    // name would make it the root directory instead.
    if (t2.empty())
        t2 = side1.Name;
    else
        Append2(t2, std::string(1, plat::Separator()), side1.Name);
    ProcessPair(t1, t2, nullptr);
}

}  // namespace

void ProcessPair(const std::string& t1, const std::string& t2, const TopLevelDirs* top) {
    const RunPlan& plan = Plan();
    const auto list1 = MakeFileList(t1);
    const auto list2 = MakeFileList(t2);
    if (plan.NModifiers() == 0) {
        list1->SetAllMarks(0);
        list2->SetAllMarks(0);
    } else {
        for (const auto& m : plan.Modifiers) ApplyFileMarker(m, *list1, *list2);
    }
    ImplementAction(plan.Action, *list1, *list2);
    if (!Options().Recurse) return;

    std::optional<TopLevelDirs> own;
    if (!top) {
        own.emplace(TopLevelDirs{plat::DirectoryIdentity(AsDirectory(list1->MyPath)),
                                 plat::DirectoryIdentity(AsDirectory(list2->MyPath))});
        top = &*own;
    }
    const std::string childFiles = ChildFileSet(t1, *list1);
    if (ActionSuffix == '1' || ActionSuffix == 'B' || ActionSuffix == 'b') {
        RecurseSubdirs(*list1, *list1, *list2, childFiles, *top);
        if (EqualsEither(plan.Action, "Del1", "DelB")) RemoveSideDir(*list1);
    }
    if (ActionSuffix == '2' || ActionSuffix == 'B' || ActionSuffix == 'b') {
        const bool side1Scanned = ActionSuffix != '2';
        RecurseSubdirs(*list2, *list1, *list2, childFiles, *top,
                       side1Scanned ? CommonSubdirs::Skip : CommonSubdirs::Process);
        if (EqualsEither(plan.Action, "Del2", "DelB")) RemoveSideDir(*list2);
    }
}

int TwinfoldMain(int argc, char** argv) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    ActionSuffix = ' ';
    Options().Quiet = false;
    const std::vector<std::string> args = plat::UsualArguments(argc, argv);
    if (args.empty()) ShowUsage();
    if (args[0].rfind('@', 0) == 0)
        ReadControlFile(args);
    else
        ReadDirectArgs(args);
    for (const auto& pair : Plan().Pairs) RunTopLevelPair(pair);
    return NormalExitCode();
}
