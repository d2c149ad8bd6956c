#include "twinfold/command/driver.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <vector>

#include "platform/file_system.h"
#include "platform/interrupt.h"
#include "platform/process.h"
#include "platform/processors.h"
#include "twinfold/base/gathered_output.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/progress.h"
#include "twinfold/base/run_log.h"
#include "twinfold/base/work_pool.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/text_helpers.h"
#include "twinfold/command/actions.h"
#include "twinfold/command/deletion_guard.h"
#include "twinfold/command/engine.h"
#include "twinfold/command/help.h"
#include "twinfold/command/invocation.h"
#include "twinfold/command/markers.h"
#include "twinfold/command/mirror.h"
#include "twinfold/command/read_ahead.h"
#include "twinfold/command/recursion.h"
#include "twinfold/command/two_way.h"
#include "twinfold/lists/file_list.h"
#include "twinfold/lists/list_paths.h"
#include "twinfold/lists/pair_names.h"
#include "twinfold/lists/retry.h"
#include "twinfold/lists/versions.h"

void CompleteDriveOnly(std::string& text, plat::PathStyle style) {
    if (text.size() == 2 && plat::DrivePrefixLength(text, style) == 2) text += '.';
}

std::string CompleteSide2(const std::string& t2, const std::string& side1Name, bool side1IsDir,
                          plat::PathStyle style) {
    const std::string sep(1, plat::Separator(style));
    // An empty side 2 is the current directory: a separator in front of the
    // name would make it the root directory instead.
    std::string completed = t2.empty() ? side1Name : t2 + sep + side1Name;
    // Without the separator a directory not made yet would read as a mask.
    if (side1IsDir && !side1Name.empty()) completed += sep;
    return completed;
}

namespace {

// The side texts of a top-level pair, or the halt it leads to.
struct TopLevelSides {
    GuardedPair sides;
    const char* halt = nullptr;
};

TopLevelSides SidesOf(const DirPair& pair) {
    std::string t1 = pair.Dir1Str;
    std::string t2 = pair.Dir2Str;
    CompleteDriveOnly(t1);
    CompleteDriveOnly(t2);
    const MaskPath side1 = SplitMaskPath(t1);
    if (!IsaDir(pair.Dir2Str)) return {{}, "Second parameter must be a directory."};
    // The same-directory test compares the texts by the pair's name rule.
    const NameRule names = NamesOfPair(AsDirectory(IsaDir(t1) ? t1 : side1.Directory), t2);
    UsePairNames(names);
    if (SameDirectoryText(side1.Directory, t2) || plat::SameDirectory(AsDirectory(side1.Directory), t2))
        return {{}, "Twinfold must operate on two different directories."};
    return {{t1, CompleteSide2(t2, side1.Mask, IsaDir(t1)), names}, nullptr};
}

void RunTopLevelPair(const DirPair& pair) {
    const TopLevelSides top = SidesOf(pair);
    if (top.halt) RunAbort(top.halt);
    UsePairNames(top.sides.Names);
    ProcessPair(top.sides.T1, top.sides.T2, nullptr);
}

// A mirror or a two-way sync counts its deletions over the pairs it reaches
// before it changes anything.
void GuardRunDeletions() {
    const int target = MirrorTarget(Plan().Action);
    if (!target && !IsTwoWay(Plan().Action)) return;
    std::vector<GuardedPair> pairs;
    for (const auto& pair : Plan().Pairs) {
        const TopLevelSides top = SidesOf(pair);
        if (top.halt) break;
        pairs.push_back(top.sides);
    }
    GuardDeletions(target, pairs);
}

// On a network file system every call waits for its round trip, so the
// workers there follow the waiting rather than the processors.
constexpr unsigned kNetworkWorkers = 16;

// The first pairs tell: a control file may hold very many, and the run must
// reach a bad one soon.
constexpr std::size_t kPairsAsked = 16;

bool AnySideOnNetwork() {
    std::size_t asked = 0;
    for (const auto& pair : Plan().Pairs) {
        if (plat::ReachOf(pair.Dir1Str) == plat::FileSystemReach::Network ||
            plat::ReachOf(pair.Dir2Str) == plat::FileSystemReach::Network)
            return true;
        if (++asked == kPairsAsked) break;
    }
    return false;
}

// A worker holds a few files at once (a copy's source, its temporary and
// the read back on a share, a directory read ahead); the run's own thread
// and the standard streams keep some for themselves.
constexpr unsigned kDescriptorsPerWorker = 4, kDescriptorsKept = 16;

unsigned FittingTheDescriptors(unsigned workers) {
    const unsigned limit = plat::DescriptorLimit();
    const unsigned fit = limit > kDescriptorsKept ? (limit - kDescriptorsKept) / kDescriptorsPerWorker : 0;
    return workers < fit ? workers : (fit > 1 ? fit : 1);
}

// "/c" asks about one file at a time and waits for each answer.
unsigned WorkerCount() {
    const RunOptions& o = Options();
    if (o.Confirm) return 1;
    if (o.Jobs == 0) return FittingTheDescriptors(AnySideOnNetwork() ? kNetworkWorkers : DefaultWorkerCount());
    return o.Jobs < 64 ? o.Jobs : 64;
}

// For the tests: the number of workers chosen, on standard error, only when
// TWINFOLD_SHOW_WORKERS is set.
void ShowWorkerCount(unsigned count) {
    if (std::getenv("TWINFOLD_SHOW_WORKERS") != nullptr) std::cerr << "workers: " << count << std::endl;
}

// For tests that look at the read-ahead: its counts go to the file that the
// variable names, apart from the run's own output.
void ShowReadAheadCounts() {
    const char* path = std::getenv("TWINFOLD_READ_AHEAD_COUNTS");
    if (!path || !*path) return;
    const ReadAheadCounts c = CountReadAhead();
    const ComparedAheadCounts compared = CountComparedAhead();
    std::ofstream(path) << "hits " << c.hits << " misses " << c.misses << " compared ahead " << compared.made
                        << " taken " << compared.taken << " done before taken " << c.done << "\n";
}

}  // namespace

int TwinfoldMain(int argc, char** argv) {
    plat::CatchInterrupts();
    RunEngine engine;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Options().Quiet = false;
    const std::vector<std::string> args = plat::UsualArguments(argc, argv);
    if (args.empty()) ShowUsage();
    if (args.size() == 1 && args[0] == "/?") {
        ShowHelp();
        return 0;
    }
    const std::string log = LogFileName(args);
    if (!log.empty()) StartRunLog(log, args);
    StartGathering();
    if (args[0].rfind('@', 0) == 0)
        ReadControlFile(args);
    else
        ReadDirectArgs(args);
    StartProgress();
    if (!Options().Versions.empty()) PrepareVersions(Options().Versions);
    const unsigned workers = WorkerCount();
    ShowWorkerCount(workers);
    engine.Start(workers, PairsComparedBy(Plan().Modifiers));
    GuardRunDeletions();
    if (KeepsVersions() && !MakeVersionsFolder()) RunAbort2("Could not create directory ", Options().Versions);
    for (const auto& pair : Plan().Pairs) {
        RunTopLevelPair(pair);
        EndTwoWay();
        engine.EndPair();
    }
    engine.End();
    RemoveTemporariesOfFailedCopiesAtEnd();
    ShowReadAheadCounts();
    // A log that could not be written in full is a warning of the run.
    const int code = EndOfRunCode(NormalExitCode());
    EndOfRun();
    std::cout.flush();
    EndRunLog(code);
    return code;
}
