/*
 * Sorts the words after the action into run options and file markers. ParseModifiers resets four
 * options and empties the marker list, then hands each word in order to ParseSwitch, which writes
 * to the shared Options() or refuses the word, and a refused word joins Plan().Modifiers.
 * ParseSwitch asks BadSwitchValue first, so its branches for counts, masks and the log meet only
 * values already checked. A later switch overrides an earlier one, except that exclusion masks
 * accumulate. LogFileName scans the same words separately and changes no state.
 */
#include "twinfold/command/switches.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/path.h"
#include "twinfold/base/halt.h"
#include "twinfold/base/text_helpers.h"
#include "twinfold/command/invocation.h"
#include "twinfold/base/run_options.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The longest prefix of text (after leading white space) that reads as a
// decimal number: sign, digits with an optional point, optional exponent.
// Text without digits reads as 0. No range check: too large becomes infinite.
float ReadNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    while (i < text.size() && IsDigit(text[i])) ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, digits = true;
    }
    // Words such as "inf" or "nan" end here as 0, though strtod would accept them.
    if (!digits) return 0.0f;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is looked at through j and taken only when a digit follows: for "1e+" i
        // stays behind the 1 and the number is "1".
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    // strtod sees only the scanned prefix. Given all of "0x10" it would read hexadecimal 16; given
    // "0" it returns 0.
    const std::string number = text.substr(start, i - start);
    const double value = std::strtod(number.c_str(), nullptr);
    // Converting a double outside float's range is undefined, so such values become infinite
    // before the cast.
    if (value > FLT_MAX) return HUGE_VALF;
    if (value < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(value);
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The switches that came after the first ones are taken in either case.
bool StartsNoCase(const std::string& text, const char* prefix) {
    const std::size_t n = std::char_traits<char>::length(prefix);
    return text.size() >= n && EqualNoCase(std::string_view(text).substr(0, n), prefix);
}

// One to three digits.
bool IsCount(const std::string& text) {
    // An empty text would pass the loop below, so it is refused here. The length limit keeps
    // CountOf within 0 to 999, where it cannot overflow.
    if (text.empty() || text.size() > 3) return false;
    for (const char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

// Needs text that passed IsCount. Base 10 is fixed, so "010" is ten, not octal eight.
unsigned CountOf(const std::string& text) { return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10)); }

// The retries after "/w", or after "/w:" as other copy tools spell it.
std::string RetryText(const std::string& arg) { return arg.substr(arg.size() > 2 && arg[2] == ':' ? 3 : 2); }

// "/x" and masks separated by ";": each one adds to those of earlier "/x" switches.
void AddExcludeMasks(const std::string& masks) {
    std::size_t from = 0;
    for (;;) {
        // "a;;b;" gives "a", "", "b" and "". After the last ";" from equals the size, which substr
        // accepts and answers with an empty mask, skipped like the one between the two separators.
        const std::size_t end = masks.find(';', from);
        const std::string mask = masks.substr(from, end == std::string::npos ? end : end - from);
        if (!mask.empty()) Options().ExcludeMasks.push_back(mask);
        // Masks are matched against names, which hold no separator.
        for (const char c : mask)
            if (plat::IsSeparator(c)) {
                // The mask stays in the list; the break limits it to one warning however many
                // separators it holds.
                RunWarning("Exclusion mask " + mask + " holds a path separator; it matches no name");
                break;
            }
        if (end == std::string::npos) return;
        from = end + 1;
    }
}

bool IsLogSwitch(const std::string& arg) { return StartsNoCase(arg, "/log:") && arg.size() > 5; }

}  // namespace

std::string BadSwitchValue(const std::string& arg) {
    const char* takes = nullptr;
    // The prefix is two characters long, so substr(2) is in range, and a bare "/j" gives "", which
    // is no count.
    if (StartsNoCase(arg, "/j") && !IsCount(arg.substr(2)))
        takes = "workers take 1 to 3 digits";
    else if (StartsNoCase(arg, "/w") && !IsCount(RetryText(arg)))
        takes = "retries take 1 to 3 digits";
    else if (StartsNoCase(arg, "/x") && arg.size() == 2)
        takes = "exclusions take one or more masks";
    else if (StartsNoCase(arg, "/log") && !IsLogSwitch(arg))
        takes = "the log takes a colon and a file name";
    return takes ? "Switch " + arg + " not understood: " + takes + "." : "";
}

std::string LogFileName(const std::vector<std::string>& args) {
    std::string name;
    // Switches start after the action word: index 2 when a single "@" word stands for the pairs,
    // index 3 after two side texts.
    const std::size_t first = !args.empty() && StartsWith(args[0], "@") ? 2 : 3;
    for (std::size_t i = first; i < args.size(); ++i)
        if (IsLogSwitch(args[i])) name = args[i].substr(5);
    return name;
}

bool ParseSwitch(const std::string& arg) {
    RunOptions& o = Options();
    // A bad value halts where a bad file marker does, with its own message.
    if (!BadSwitchValue(arg).empty()) return false;
    if (EqualNoCase(arg, "/q")) {
        o.Quiet = true;
    } else if (EqualNoCase(arg, "/r")) {
        o.Recurse = true;
        // RecurseSkips keeps its text; only SkipSubdirs says whether it applies.
        o.SkipSubdirs = false;
    } else if (StartsWith(arg, "/r")) {
        // Lower case only: "/R" alone was taken above, but "/Rx" falls through and becomes a file
        // marker.
        o.Recurse = true;
        o.SkipSubdirs = true;
        o.RecurseSkips = arg.substr(2);
    } else if (StartsNoCase(arg, "/j")) {  // "/j0" asks for the default
        o.Jobs = CountOf(arg.substr(2));
    } else if (StartsWith(arg, "/p")) {
        // Any tail is accepted, since text without digits reads as 0.
        o.PtoUse = ReadNumber(arg.substr(2));
    } else if (EqualNoCase(arg, "/nr")) {
        o.Recurse = false;
    } else if (EqualNoCase(arg, "/t")) {
        o.Terminate = true;
    } else if (EqualNoCase(arg, "/nt")) {
        o.Terminate = false;
    } else if (EqualNoCase(arg, "/ctrlz")) {
        o.CtrlZ = true;
    } else if (EqualNoCase(arg, "/nctrlz")) {
        o.CtrlZ = false;
    } else if (EqualNoCase(arg, "/c")) {
        o.Confirm = true;
    } else if (EqualNoCase(arg, "/nc")) {
        o.Confirm = false;
    } else if (StartsNoCase(arg, "/x")) {
        AddExcludeMasks(arg.substr(2));
    } else if (EqualNoCase(arg, "/h")) {
        o.Hidden = true;
    } else if (IsLogSwitch(arg)) {
        // Opened by the driver before the invocation is read.
    } else if (EqualNoCase(arg, "/n")) {
        o.DryRun = true;
    } else if (EqualNoCase(arg, "/s")) {
        o.Summary = true;
    } else if (StartsNoCase(arg, "/w")) {
        o.Retries = CountOf(RetryText(arg));
    } else if (EqualNoCase(arg, "/force")) {
        o.Force = true;
    } else if (EqualNoCase(arg, "/moves")) {
        o.FindMoves = true;
    } else if (StartsNoCase(arg, "/v:") && arg.size() > 3) {
        o.Versions = arg.substr(3);
    } else {
        // "/v:" without a value also ends here and is kept as a marker.
        return false;
    }
    return true;
}

void ParseModifiers(const std::vector<std::string>& args, std::size_t first) {
    RunOptions& o = Options();
    Plan().Modifiers.clear();
    // Only these four start afresh; others, such as Quiet or the exclusion masks, keep what was
    // set before this call.
    o.Recurse = false;
    o.CtrlZ = false;
    o.Terminate = true;
    o.Confirm = false;
    for (std::size_t i = first; i < args.size(); ++i)
        if (!ParseSwitch(args[i])) Plan().Modifiers.push_back(args[i]);
}
