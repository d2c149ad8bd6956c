// Twinfold's file markers and action words, applied to two small lists of a
// fixed tree. The lists' file operations only record what they were asked to
// do, so no file is touched. The input is a list of words separated by NUL
// bytes: at most ten file markers, then the action word last. The first byte
// chooses "/ctrlz", "/q", "/h" and two "/x" masks, and whether the words are
// then carried out on the tree itself: once as a dry run ("/n"), which must
// leave every file as it was, and once for real, which must print the dry
// run's lines (and, for a mirror, leave its target side equal to its source
// side); and whether the real run is then repeated with eight workers on the
// tree as it was, which must print the same lines and leave the same tree.
// The tree is made afresh after it.
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/child_run.h"
#include "fuzz/fixture_tree.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/reference_wildcard.h"
#include "fuzz/tree_state.h"
#include "twinfold/command/actions.h"
#include "twinfold/command/engine.h"
#include "twinfold/command/markers.h"
#include "twinfold/command/switches.h"
#include "twinfold/base/ordered_jobs.h"
#include "twinfold/base/run_options.h"
#include "twinfold/base/text_helpers.h"
#include "twinfold/base/work_pool.h"
#include "twinfold/lists/file_list.h"

namespace {

struct Call {
    const FileList* list;
    std::string operation;
    std::string argument;
};

std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

class RecordingList final : public Disk_FileList {
public:
    using Disk_FileList::Disk_FileList;
    void Delete() override { Calls().push_back({this, "Delete", {}}); }
    void CopyTo(const std::string& dir) override { Calls().push_back({this, "CopyTo", dir}); }
    void MoveTo(const std::string& dir) override { Calls().push_back({this, "MoveTo", dir}); }
    void CopyFrom(const std::string& set) override { Calls().push_back({this, "CopyFrom", set}); }
};

std::vector<std::string> Words(std::string_view input) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= input.size() && words.size() < 11) {
        std::size_t nul = input.find('\0', start);
        if (nul == std::string_view::npos) nul = input.size();
        words.emplace_back(input.substr(start, nul - start));
        start = nul + 1;
    }
    return words;
}

std::vector<int> Marks(const FileList& list) {
    std::vector<int> marks;
    for (const FileInf& f : list.Files) marks.push_back(f.Marked);
    return marks;
}

bool NoneLost(const std::vector<int>& before, const std::vector<int>& after) {
    if (before.size() != after.size()) return false;
    for (std::size_t i = 0; i < before.size(); ++i)
        if ((before[i] && !after[i]) || after[i] > 1) return false;
    return true;
}

bool EndsInSideSuffix(const std::string& word) {
    return !word.empty() && std::string_view("12Bb").find(word.back()) != std::string_view::npos;
}

bool IsMarkerHalt(const std::string& message, const std::string& word) {
    // A switch word given a value it does not take is named as a switch.
    if (!BadSwitchValue(word).empty()) return message == BadSwitchValue(word);
    return message.rfind("Unrecognized FileMarker: ", 0) == 0 ||
           (message == "FileMarker " + word + " does not end in 1, 2, or B." && !EndsInSideSuffix(word));
}

bool IsActionHalt(const std::string& message, const std::string& word) {
    return message.rfind("Unrecognized action: ", 0) == 0 ||
           (message == "Action " + word + " does not end in 1, 2, or B." && !EndsInSideSuffix(word));
}

void ApplyMarkers(const std::vector<std::string>& markers, FileList& one, FileList& two,
                  std::string_view input) {
    for (const auto& m : markers) {
        const std::vector<int> before1 = Marks(one), before2 = Marks(two);
        try {
            ApplyFileMarker(m, one, two);
        } catch (const fuzz::Halted& h) {
            fuzz::Check(IsMarkerHalt(h.message, m), "a bad file marker halts with a marker message", input);
            throw;
        }
        fuzz::Check(NoneLost(before1, Marks(one)) && NoneLost(before2, Marks(two)),
                    "file markers only add marks", input);
    }
}

// False when the action word halted.
bool Act(const std::string& action, FileList& one, FileList& two, std::string_view input) {
    try {
        ImplementAction(action, one, two);
    } catch (const fuzz::Halted& h) {
        fuzz::Check(IsActionHalt(h.message, action), "a bad action word halts with an action message", input);
        return false;
    }
    fuzz::Check(ActionSides(action) != '\0' && std::string_view("12Bb").find(ActionSides(action)) != std::string_view::npos,
                "a carried-out action names the sides the walk takes", input);
    fuzz::Check(Calls().size() <= 2, "an action runs at most one operation per side", input);
    const char sides = ActionSides(action);
    for (const Call& c : Calls()) {
        fuzz::Check(sides == 'B' || sides == 'b' || (c.list == &one) == (sides == '1'),
                    "an action acts only on the sides the walk takes", input);
        const FileList& other = c.list == &one ? two : one;
        // A delete acts on its own list alone; copies and moves go to the other.
        const bool toward = c.operation == "Delete" ? c.argument.empty() : c.argument == other.MyPath;
        fuzz::Check(c.operation != "CopyFrom" && toward,
                    "every copy or move acts toward the other list's directory", input);
    }
    return true;
}

// Names that the switches of the input leave out of the lists.
bool LeftOut(const std::string& name) {
    if (!Options().Hidden && name[0] == '.') return true;
    for (const std::string& mask : Options().ExcludeMasks)
        if (fuzz::ReferenceMatch(mask, name)) return true;
    return false;
}

struct Outcome {
    std::string lines;
    bool halted = false;
};

// The words carried out on the disk lists of the tree, standard output caught.
Outcome CarryOut(const std::vector<std::string>& markers, const std::string& action) {
    std::ostringstream out;
    std::streambuf* const old = std::cout.rdbuf(out.rdbuf());
    Outcome o;
    try {
        Disk_FileList one("one"), two("two");
        for (const auto& m : markers) ApplyFileMarker(m, one, two);
        ImplementAction(action, one, two);
        SettleJobs();
    } catch (const fuzz::Halted&) {
        o.halted = true;
    }
    std::cout.rdbuf(old);
    o.lines = out.str();
    return o;
}

// The real run with eight workers, in a child process: its threads, and what
// a halt among them leaves, end with it.
Outcome WithWorkers(const std::vector<std::string>& markers, const std::string& action, std::string_view input) {
    const auto text = fuzz::InChild([&] {
        RunEngine engine;
        engine.Start(8, {});
        const Outcome o = CarryOut(markers, action);
        return (o.halted ? "H" : "-") + o.lines;
    }, 20);
    fuzz::Check(text.has_value() && !text->empty(), "a run with eight workers ends in its time, without a fault",
                input);
    return Outcome{text->substr(1), (*text)[0] == 'H'};
}

// With eight workers the run prints the same lines and leaves the same tree.
void SameWithWorkers(const Outcome& real, const std::vector<std::string>& markers, const std::string& action,
                     const fuzz::TreeState& before, std::string_view input) {
    const fuzz::TreeState after = fuzz::Snapshot("one", "two");
    fuzz::Restore(before, "one", "two");
    fuzz::Check(fuzz::Snapshot("one", "two") == before, "the tree is made as it was", input);
    const Outcome parallel = WithWorkers(markers, action, input);
    fuzz::Check(parallel.halted == real.halted && parallel.lines == real.lines,
                "a run with eight workers prints the lines of a run with none", input);
    fuzz::Check(fuzz::Snapshot("one", "two") == after, "a run with eight workers leaves the tree of a run with none",
                input);
}

void DryThenReal(const std::vector<std::string>& markers, const std::string& action, bool workersToo,
                 std::string_view input) {
    const fuzz::TreeState before = fuzz::Snapshot("one", "two");
    Options().DryRun = true;
    const Outcome dry = CarryOut(markers, action);
    Options().DryRun = false;
    fuzz::Check(fuzz::Snapshot("one", "two") == before, "a dry run leaves every file and directory as it was", input);
    const Outcome real = CarryOut(markers, action);
    // A real run can fail where a dry run cannot look ahead.
    if (!real.halted)
        fuzz::Check(!dry.halted && dry.lines == real.lines, "a dry run prints the lines of the real run", input);
    const int mirror = EqualNoCase(action, "Mirror2") ? 2 : EqualNoCase(action, "Mirror1") ? 1 : 0;
    if (mirror && !real.halted)
        fuzz::Check(fuzz::Mirrored(before, fuzz::Snapshot("one", "two"), mirror == 2 ? "one" : "two",
                                   mirror == 2 ? "two" : "one", LeftOut),
                    "a mirror makes its target side hold the source side's files, whatever the markers", input);
    if (workersToo) SameWithWorkers(real, markers, action, before, input);
    std::filesystem::remove_all("one");
    std::filesystem::remove_all("two");
    fuzz::MakePairTree();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::Setup(), fuzz::MakePairTree(), true);
    (void)ready;
    if (size == 0) return 0;
    const std::string_view input = fuzz::AsText(data, size);
    Options() = RunOptions{};
    Options().CtrlZ = (data[0] & 1) != 0;
    Options().Quiet = (data[0] & 2) != 0;
    Options().Hidden = (data[0] & 16) != 0;
    if (data[0] & 32) Options().ExcludeMasks = {"*.text", "only2*"};
    std::vector<std::string> words = Words(input.substr(1));
    const std::string action = words.back();
    words.pop_back();
    Calls().clear();
    RecordingList one("one"), two("two");
    try {
        ApplyMarkers(words, one, two, input);
    } catch (const fuzz::Halted&) {
        return 0;
    }
    if (!Act(action, one, two, input) || (data[0] & 4) == 0) return 0;
    DryThenReal(words, action, (data[0] & 8) != 0, input);
    return 0;
}
