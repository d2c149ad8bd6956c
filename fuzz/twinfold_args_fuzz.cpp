// Twinfold's argument vector: the direct invocation form, its switches and
// file markers. The input is the argument vector, arguments separated by NUL
// bytes (no argument can hold one).
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "twinfold/command/invocation.h"
#include "twinfold/base/run_options.h"

namespace {

std::vector<std::string> SplitAtNul(std::string_view input) {
    std::vector<std::string> args;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nul = input.find('\0', start);
        args.emplace_back(input.substr(start, nul == std::string_view::npos ? nul : nul - start));
        if (nul == std::string_view::npos) return args;
        start = nul + 1;
    }
}

bool Same(const RunOptions& a, const RunOptions& b) {
    return a.Quiet == b.Quiet && a.Recurse == b.Recurse && a.SkipSubdirs == b.SkipSubdirs &&
           a.RecurseSkips == b.RecurseSkips && a.Terminate == b.Terminate && a.CtrlZ == b.CtrlZ &&
           a.Confirm == b.Confirm &&
           std::memcmp(&a.PtoUse, &b.PtoUse, sizeof a.PtoUse) == 0;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Is(const std::string& arg, const char* word) {
    if (arg.size() != std::strlen(word)) return false;
    for (std::size_t i = 0; i < arg.size(); ++i)
        if (Lower(arg[i]) != word[i]) return false;
    return true;
}

// The flags the switches leave, "last one wins", from the switch table.
struct Expected {
    bool quiet = false, recurse = false, terminate = true, ctrlz = false, confirm = false;
    std::vector<std::string> markers;
};

// "/j" (workers) or "/w" (retries) and one to three digits.
bool IsNumber(const std::string& a, const char* prefix) {
    return a.size() >= 3 && a.size() <= 5 && a.rfind(prefix, 0) == 0 &&
           a.find_first_not_of("0123456789", 2) == std::string::npos;
}

Expected ExpectedAfter(const std::vector<std::string>& args, std::size_t first) {
    Expected e;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (Is(a, "/q")) e.quiet = true;
        else if (Is(a, "/r") || a.rfind("/r", 0) == 0) e.recurse = true;
        else if (a.rfind("/p", 0) == 0 || IsNumber(a, "/j")) continue;
        else if (Is(a, "/n") || IsNumber(a, "/w")) continue;  // the dry run, retries
        else if (Is(a, "/nr")) e.recurse = false;
        else if (Is(a, "/t")) e.terminate = true;
        else if (Is(a, "/nt")) e.terminate = false;
        else if (Is(a, "/ctrlz")) e.ctrlz = true;
        else if (Is(a, "/nctrlz")) e.ctrlz = false;
        else if (Is(a, "/c")) e.confirm = true;
        else if (Is(a, "/nc")) e.confirm = false;
        else e.markers.push_back(a);
    }
    return e;
}

void CheckSwitches(const std::vector<std::string>& args, std::string_view input) {
    for (const auto& arg : args) {
        Options() = RunOptions{};
        const RunOptions before = Options();
        const bool isSwitch = ParseSwitch(arg);
        if (arg.empty() || arg[0] != '/')
            fuzz::Check(!isSwitch, "ParseSwitch refuses an argument not starting with /", input);
        if (!isSwitch)
            fuzz::Check(Same(before, Options()), "a refused argument changes no switch", input);
    }
}

void CheckDirectForm(const std::vector<std::string>& args, std::string_view input) {
    Options() = RunOptions{};
    Plan() = RunPlan{};
    try {
        ReadDirectArgs(args);
    } catch (const fuzz::Halted& h) {
        fuzz::Check(args.size() < 3, "only too few arguments halt while they are read", input);
        fuzz::Check(h.message == "    or with:  Twinfold  @ControlFile  Action  [FileMarkers]",
                    "too few arguments halt with the usage text", input);
        return;
    }
    fuzz::Check(args.size() >= 3, "too few arguments halt", input);
    const RunPlan& plan = Plan();
    fuzz::Check(plan.NPairs() == 1 && plan.Pairs[0].Dir1Str == args[0] &&
                    plan.Pairs[0].Dir2Str == args[1] && plan.Action == args[2],
                "the first three arguments are the pair and the action, as typed", input);
    const Expected e = ExpectedAfter(args, 3);
    fuzz::Check(plan.Modifiers == e.markers, "the non-switches are the file markers, in order", input);
    const RunOptions& o = Options();
    fuzz::Check(o.Quiet == e.quiet && o.Recurse == e.recurse && o.Terminate == e.terminate &&
                    o.CtrlZ == e.ctrlz && o.Confirm == e.confirm,
                "the later of two opposite switches wins", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::string_view input = fuzz::AsText(data, size);
    const std::vector<std::string> args = size == 0 ? std::vector<std::string>{} : SplitAtNul(input);
    CheckSwitches(args, input);
    CheckDirectForm(args, input);
    return 0;
}
