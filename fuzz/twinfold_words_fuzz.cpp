// Twinfold's file markers and action words, applied to two small lists of a
// fixed tree. The lists' file operations only record what they were asked to
// do, so no file is touched. The input is a list of words separated by NUL
// bytes: at most ten file markers, then the action word last; the first byte
// chooses "/ctrlz".
#include <string>
#include <vector>

#include "fuzz/fixture_tree.h"
#include "fuzz/fuzz_support.h"
#include "twinfold/command/actions.h"
#include "twinfold/command/markers.h"
#include "twinfold/base/run_options.h"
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

void Act(const std::string& action, FileList& one, FileList& two, std::string_view input) {
    try {
        ImplementAction(action, one, two);
    } catch (const fuzz::Halted& h) {
        fuzz::Check(IsActionHalt(h.message, action), "a bad action word halts with an action message", input);
        return;
    }
    fuzz::Check(std::string_view("12Bb").find(ActionSuffix) != std::string_view::npos,
                "a carried-out action leaves its side suffix", input);
    fuzz::Check(Calls().size() <= 2, "an action runs at most one operation per side", input);
    for (const Call& c : Calls()) {
        const FileList& other = c.list == &one ? two : one;
        // A delete acts on its own list alone; copies and moves go to the other.
        const bool toward = c.operation == "Delete" ? c.argument.empty() : c.argument == other.MyPath;
        fuzz::Check(c.operation != "CopyFrom" && toward,
                    "every copy or move acts toward the other list's directory", input);
    }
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
    std::vector<std::string> words = Words(input.substr(1));
    const std::string action = words.back();
    words.pop_back();
    Calls().clear();
    ActionSuffix = ' ';
    RecordingList one("one"), two("two");
    try {
        ApplyMarkers(words, one, two, input);
    } catch (const fuzz::Halted&) {
        return 0;
    }
    Act(action, one, two, input);
    return 0;
}
