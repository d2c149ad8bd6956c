// Twinfold's argument vector: the direct invocation form, its switches and
// file markers. The input is the argument vector, arguments separated by NUL
// bytes (no argument can hold one). Nothing is run, so no "/log:" file is
// ever made: the target only checks which file the run would log to.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "twinfold/command/invocation.h"
#include "twinfold/command/switches.h"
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

// Every field: the bindings stop compiling when RunOptions gains one, so
// neither this comparison nor CheckOptions below can silently leave a new
// field out.
bool Same(const RunOptions& a, const RunOptions& b) {
    const auto& [q1, r1, s1, rs1, p1, t1, z1, c1, j1, x1, h1, n1, sm1, w1, f1, v1, m1] = a;
    const auto& [q2, r2, s2, rs2, p2, t2, z2, c2, j2, x2, h2, n2, sm2, w2, f2, v2, m2] = b;
    return q1 == q2 && r1 == r2 && s1 == s2 && rs1 == rs2 && t1 == t2 && z1 == z2 && c1 == c2 && j1 == j2 &&
           x1 == x2 && h1 == h2 && n1 == n2 && sm1 == sm2 && w1 == w2 && f1 == f2 && v1 == v2 && m1 == m2 &&
           std::memcmp(&p1, &p2, sizeof p1) == 0;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Is(const std::string& arg, const char* word) {
    if (arg.size() != std::strlen(word)) return false;
    for (std::size_t i = 0; i < arg.size(); ++i)
        if (Lower(arg[i]) != word[i]) return false;
    return true;
}

bool Begins(const std::string& arg, const char* prefix) { return arg.rfind(prefix, 0) == 0; }

// The switches that take a value are taken in either case.
bool BeginsNoCase(const std::string& arg, const char* prefix) {
    std::string head = arg.substr(0, std::strlen(prefix));
    for (char& c : head) c = Lower(c);
    return head == prefix;
}

bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The flags the switches leave, "last one wins", from the switch table.
struct Expected {
    bool quiet = false, recurse = false, skipSubdirs = false, terminate = true, ctrlz = false,
         confirm = false, hidden = false, dryRun = false, summary = false, force = false, moves = false;
    std::string recurseSkips, versions;
    unsigned jobs = 0, retries = 0;
    std::string lastP;  // the characters after the last "/p"
    bool anyP = false;
    std::vector<std::string> excludeMasks;
    std::string logFile;
    std::vector<std::string> markers;
};

// The digits after "/j" (workers), or after "/w" or "/w:" (retries).
std::string CountText(const std::string& a) { return a.substr(Is(a.substr(0, 3), "/w:") ? 3 : 2); }

// One to three digits.
bool IsCount(const std::string& text) { return text.size() <= 3 && AllDigits(text); }

// A switch that takes a value, given another: kept with the file markers,
// which halt on it.
bool Refused(const std::string& a) {
    return (BeginsNoCase(a, "/j") && !IsCount(a.substr(2))) || (BeginsNoCase(a, "/w") && !IsCount(CountText(a))) ||
           Is(a, "/x") || (BeginsNoCase(a, "/log") && !(BeginsNoCase(a, "/log:") && a.size() > 5));
}

// "/x" followed by masks separated by ";"; empty masks name nothing.
void AddMasks(const std::string& text, std::vector<std::string>& masks) {
    std::string mask;
    for (char c : text + ";") {
        if (c != ';') {
            mask += c;
            continue;
        }
        if (!mask.empty()) masks.push_back(mask);
        mask.clear();
    }
}

// Each test of the switch table in its order; the first that holds decides.
bool TakeSwitch(const std::string& a, Expected& e) {
    if (Is(a, "/q")) e.quiet = true;
    else if (Is(a, "/r")) e.recurse = true, e.skipSubdirs = false;
    else if (Begins(a, "/r")) e.recurse = true, e.skipSubdirs = true, e.recurseSkips = a.substr(2);
    else if (BeginsNoCase(a, "/j")) e.jobs = static_cast<unsigned>(std::atoi(CountText(a).c_str()));
    else if (Begins(a, "/p")) e.anyP = true, e.lastP = a.substr(2);
    else if (Is(a, "/nr")) e.recurse = false;
    else if (Is(a, "/t")) e.terminate = true;
    else if (Is(a, "/nt")) e.terminate = false;
    else if (Is(a, "/ctrlz")) e.ctrlz = true;
    else if (Is(a, "/nctrlz")) e.ctrlz = false;
    else if (Is(a, "/c")) e.confirm = true;
    else if (Is(a, "/nc")) e.confirm = false;
    else if (BeginsNoCase(a, "/x")) AddMasks(a.substr(2), e.excludeMasks);
    else if (Is(a, "/h")) e.hidden = true;
    else if (BeginsNoCase(a, "/log:")) e.logFile = a.substr(5);
    else if (Is(a, "/n")) e.dryRun = true;
    else if (Is(a, "/s")) e.summary = true;
    else if (BeginsNoCase(a, "/w")) e.retries = static_cast<unsigned>(std::atoi(CountText(a).c_str()));
    else if (Is(a, "/force")) e.force = true;
    else if (Is(a, "/moves")) e.moves = true;
    else if (BeginsNoCase(a, "/v:") && a.size() > 3) e.versions = a.substr(3);
    else return false;
    return true;
}

Expected ExpectedAfter(const std::vector<std::string>& args, std::size_t first) {
    Expected e;
    for (std::size_t i = first; i < args.size(); ++i)
        if (Refused(args[i]) || !TakeSwitch(args[i], e)) e.markers.push_back(args[i]);
    return e;
}


// The probability where the text after "/p" is plain enough to read by eye:
// digits with an optional point and digits, or no number at all (0).
bool ProbabilityAsRead(const std::string& text, float got) {
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "0" : text.substr(point + 1);
    if (AllDigits(whole) && AllDigits(fraction) && text.size() <= 12)
        return got == static_cast<float>(std::strtod(text.c_str(), nullptr));
    if (text.find_first_of("0123456789") == std::string::npos) return got == 0.0f;
    return true;
}

void CheckSwitches(const std::vector<std::string>& args, std::string_view input) {
    for (const auto& arg : args) {
        Options() = RunOptions{};
        const RunOptions before = Options();
        const bool isSwitch = ParseSwitch(arg);
        fuzz::Check(Refused(arg) == Begins(BadSwitchValue(arg), ("Switch " + arg + " not understood: ").c_str()),
                    "a switch given a value it does not take is named in its message", input);
        if (Refused(arg)) fuzz::Check(!isSwitch, "a switch given a value it does not take is kept as a marker", input);
        if (arg.empty() || arg[0] != '/')
            fuzz::Check(!isSwitch, "ParseSwitch refuses an argument not starting with /", input);
        if (!isSwitch)
            fuzz::Check(Same(before, Options()), "a refused argument changes no switch", input);
        Expected e;
        fuzz::Check(isSwitch == (!Refused(arg) && TakeSwitch(arg, e)), "the switches are those of the switch table", input);
    }
}

// The log is named by the last "/log:" after the action word, in either form.
void CheckLogFile(const std::vector<std::string>& args, std::string_view input) {
    const bool controlForm = !args.empty() && Begins(args[0], "@");
    const Expected e = ExpectedAfter(args, controlForm ? 2 : 3);
    fuzz::Check(LogFileName(args) == e.logFile, "the last \"/log:\" after the action names the log", input);
}

void CheckOptions(const Expected& e, std::string_view input) {
    const RunOptions& o = Options();
    fuzz::Check(o.Quiet == e.quiet && o.Recurse == e.recurse && o.Terminate == e.terminate &&
                    o.CtrlZ == e.ctrlz && o.Confirm == e.confirm,
                "the later of two opposite switches wins", input);
    fuzz::Check(o.SkipSubdirs == e.skipSubdirs && (!e.skipSubdirs || o.RecurseSkips == e.recurseSkips),
                "the last recursing switch says which subdirectories are skipped", input);
    fuzz::Check(o.Jobs == e.jobs, "the last \"/j\" gives the number of workers", input);
    fuzz::Check(o.Retries == e.retries, "the last \"/w\" gives the number of retries", input);
    fuzz::Check(o.Force == e.force, "\"/force\" is set by its switch alone", input);
    fuzz::Check(o.FindMoves == e.moves, "\"/moves\" is set by its switch alone", input);
    fuzz::Check(o.Versions == e.versions, "the last \"/v:\" names the versions folder", input);
    fuzz::Check(e.anyP ? ProbabilityAsRead(e.lastP, o.PtoUse) : o.PtoUse == RunOptions{}.PtoUse,
                "the last \"/p\" gives the probability", input);
    fuzz::Check(o.ExcludeMasks == e.excludeMasks, "every \"/x\" adds its masks, in order", input);
    fuzz::Check(o.Hidden == e.hidden && o.DryRun == e.dryRun && o.Summary == e.summary,
                "\"/h\", \"/n\" and \"/s\" are set by their switch alone", input);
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
    CheckOptions(e, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::string_view input = fuzz::AsText(data, size);
    const std::vector<std::string> args = size == 0 ? std::vector<std::string>{} : SplitAtNul(input);
    CheckSwitches(args, input);
    CheckLogFile(args, input);
    CheckDirectForm(args, input);
    return 0;
}
