/*
 * Checks how words become options, file markers, halt messages and a log file name, mostly by
 * tables of arguments and expected results. The parser writes to the global Options() and Plan(),
 * so state could leak from one case to the next. Read clears the options and runs ParseModifiers,
 * which empties the markers; tests that call ParseSwitch directly reset the options themselves.
 * Markers are read from Plan() right after the parse, before the next case replaces them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "twinfold/command/invocation.h"
#include "twinfold/base/run_options.h"

namespace {

// The arguments after the action word, read as one invocation would read them.
RunOptions Read(const std::vector<std::string>& args) {
    // ParseModifiers resets only four options, so without this a "/q" or a mask from an earlier
    // case would still be set. The result is a copy; the markers stay behind in Plan().
    Options() = RunOptions{};
    ParseModifiers(args, 0);
    return Options();
}

// The arguments and what they must leave behind: skip is SkipSubdirs, skips is RecurseSkips, and
// markers holds the refused words in their original order.
struct SwitchCase {
    std::vector<std::string> args;
    bool quiet, recurse, skip;
    std::string skips;
    bool terminate, ctrlz, confirm;
    std::vector<std::string> markers;
};

TEST(ParseSwitch, SortsArgumentsIntoSwitchesAndFileMarkersInOrder) {
    // The "/r" rows show that its parts are separate: after "/r_" and "/nr" Recurse is off, yet
    // SkipSubdirs and "_" remain. Words that are nearly switches, even an empty one, must come
    // back unchanged as markers.
    const std::vector<SwitchCase> cases = {
        {{}, false, false, false, "", true, false, false, {}},
        {{"/q"}, true, false, false, "", true, false, false, {}},
        {{"/Q", "/NC", "/CtrlZ"}, true, false, false, "", true, true, false, {}},
        {{"/R"}, false, true, false, "", true, false, false, {}},
        {{"/r_"}, false, true, true, "_", true, false, false, {}},
        {{"/r_x."}, false, true, true, "_x.", true, false, false, {}},
        {{"/r_x", "/r"}, false, true, false, "_x", true, false, false, {}},  // skipping off, skips kept
        {{"/r_", "/nr"}, false, false, true, "_", true, false, false, {}},
        {{"/r", "/NR", "/r"}, false, true, false, "", true, false, false, {}},
        {{"/Rx"}, false, false, false, "", true, false, false, {"/Rx"}},     // the prefix is lower case only
        {{"/P5"}, false, false, false, "", true, false, false, {"/P5"}},
        {{"/nt"}, false, false, false, "", false, false, false, {}},
        {{"/nt", "/T"}, false, false, false, "", true, false, false, {}},
        {{"/ctrlz", "/nctrlz"}, false, false, false, "", true, false, false, {}},
        {{"/c"}, false, false, false, "", true, false, true, {}},
        {{"/C", "/nc"}, false, false, false, "", true, false, false, {}},
        {{"Only1", "/r", "Newer1", "/q"}, true, true, false, "", true, false, false, {"Only1", "Newer1"}},
        {{"/qq", "", "-q", "/y1"}, false, false, false, "", true, false, false, {"/qq", "", "-q", "/y1"}},
    };
    for (const auto& c : cases) {
        const RunOptions o = Read(c.args);
        // Brackets keep an empty argument visible in a failure message, as "[]".
        std::string what;
        for (const auto& a : c.args) what += "[" + a + "]";
        EXPECT_EQ(o.Quiet, c.quiet) << what;
        EXPECT_EQ(o.Recurse, c.recurse) << what;
        EXPECT_EQ(o.SkipSubdirs, c.skip) << what;
        EXPECT_EQ(o.RecurseSkips, c.skips) << what;
        EXPECT_EQ(o.Terminate, c.terminate) << what;
        EXPECT_EQ(o.CtrlZ, c.ctrlz) << what;
        EXPECT_EQ(o.Confirm, c.confirm) << what;
        // No row holds a lower-case "/p", so the default of 2 must survive, also in the "/P5" row,
        // where the word is only a marker.
        EXPECT_EQ(o.PtoUse, 2.0f) << what;
        EXPECT_EQ(Plan().Modifiers, c.markers) << what;
    }
}

TEST(ParseSwitch, ProbabilityReadsTheLongestDecimalPrefix) {
    // Each row stops the scan at a different place. "/p0x10" reads "0" and stops at the x, "/p1,5"
    // stops at the comma, and "/pinf" has no digit at all.
    const std::vector<std::pair<std::string, float>> cases = {
        {"/p0.30", 0.3f},
        {"/p", 0.0f},          // nothing after it
        {"/pabc", 0.0f},       // no digits
        {"/p.", 0.0f},
        {"/p-", 0.0f},
        {"/p1", 1.0f},
        {"/p.5", 0.5f},
        {"/p5.", 5.0f},
        {"/p-1", -1.0f},
        {"/p+0.25x", 0.25f},   // reading stops at the first character that does not fit
        {"/p 0.5", 0.5f},      // leading white space is skipped
        {"/p\t7", 7.0f},
        {"/p1e2", 100.0f},
        {"/p2.5E-1", 0.25f},
        {"/p1e", 1.0f},        // an exponent without digits is not part of the number
        {"/p1e+", 1.0f},
        {"/p0x10", 0.0f},      // decimal only
        {"/pinf", 0.0f},
        {"/p1,5", 1.0f},
    };
    for (const auto& [arg, want] : cases) {
        // Back to the default of 2, which no row expects, so a parse that stored nothing would
        // fail.
        Options() = RunOptions{};
        EXPECT_TRUE(ParseSwitch(arg)) << arg;
        // Exact comparison works because the parsed value is narrowed to float, as the literals
        // are.
        EXPECT_EQ(Options().PtoUse, want) << arg;
    }
    Options() = RunOptions{};
    // 1e999 exceeds even a double, so strtod returns infinity, which passes the FLT_MAX test and
    // is stored as a float infinity. ASSERT stops here if the switch was refused, as the next
    // check would then judge the default.
    ASSERT_TRUE(ParseSwitch("/p1e999"));  // no range check
    EXPECT_TRUE(std::isinf(Options().PtoUse));
}

TEST(ParseModifiers, ResetsOnlyTheSwitchesThatEveryInvocationStartsFrom) {
    Options() = RunOptions{};
    // Each option gets a value that differs from what a reset would give it, so both a missing
    // reset and one too many show up below.
    Options().Quiet = true;
    Options().Recurse = true;
    Options().SkipSubdirs = true;
    Options().RecurseSkips = "_";
    Options().PtoUse = 0.5f;
    Options().Terminate = false;
    Options().CtrlZ = true;
    Options().Confirm = true;
    Plan().Modifiers = {"Old1"};
    // Parsing starts at index 1: "Action" must not appear among the markers, and "Old1" must be
    // gone.
    ParseModifiers({"Action", "All1"}, 1);
    const RunOptions& o = Options();
    // Quiet, the skip settings and the probability survive the call.
    EXPECT_TRUE(o.Quiet);
    EXPECT_TRUE(o.SkipSubdirs);
    EXPECT_EQ(o.RecurseSkips, "_");
    EXPECT_EQ(o.PtoUse, 0.5f);
    // These four go back to their starting values, and Terminate is the one that starts as true.
    EXPECT_FALSE(o.Recurse);
    EXPECT_TRUE(o.Terminate);
    EXPECT_FALSE(o.CtrlZ);
    EXPECT_FALSE(o.Confirm);
    EXPECT_EQ(Plan().Modifiers, std::vector<std::string>{"All1"});
}

}  // namespace

namespace {

// The switches that take a value: in either case, and only with a value they take.
TEST(ParseSwitch, ValuedSwitchesTakeEitherCaseAndTheirValueOnly) {
    // Counts are replaced by a later switch, so "/j16" then "/J2" leaves 2, while masks add up:
    // "/xa" and "/Xb;;c;" leave a, b and c without the empty pieces. In the last row the refused
    // "/J" leaves the 4 of "/j4" alone, and "/w2" still applies after the refused "/w1000".
    const struct {
        std::vector<std::string> args;
        unsigned jobs, retries;
        std::vector<std::string> masks, markers;
    } cases[] = {
        {{}, 0, 0, {}, {}},
        {{"/j1"}, 1, 0, {}, {}},
        {{"/J8"}, 8, 0, {}, {}},
        {{"/j16", "/J2"}, 2, 0, {}, {}},
        {{"/j0"}, 0, 0, {}, {}},
        {{"/j999"}, 999, 0, {}, {}},
        {{"/w5"}, 0, 5, {}, {}},
        {{"/W5"}, 0, 5, {}, {}},
        {{"/w:3"}, 0, 3, {}, {}},
        {{"/W:999"}, 0, 999, {}, {}},
        {{"/w12", "/w:0"}, 0, 0, {}, {}},
        {{"/x*.tmp"}, 0, 0, {"*.tmp"}, {}},
        {{"/X*.TMP;Thumbs.db"}, 0, 0, {"*.TMP", "Thumbs.db"}, {}},
        {{"/x*.tmp;Thumbs.db;node_modules"}, 0, 0, {"*.tmp", "Thumbs.db", "node_modules"}, {}},
        {{"/xa", "/q", "/Xb;;c;"}, 0, 0, {"a", "b", "c"}, {}},
        {{"/x;"}, 0, 0, {}, {}},
        {{"/LOG:x.log", "/Log:y"}, 0, 0, {}, {}},
        {{"/l", "/lo", "/hx"}, 0, 0, {}, {"/l", "/lo", "/hx"}},  // no switch begins so
        // A bad value is kept with the markers, which halt on it (BadSwitchValue).
        {{"/j4", "/J", "/w1000", "/w2", "/x", "/log:"}, 4, 2, {}, {"/J", "/w1000", "/x", "/log:"}},
    };
    for (const auto& c : cases) {
        std::string what;
        for (const auto& a : c.args) what += "[" + a + "]";
        const RunOptions o = Read(c.args);
        EXPECT_EQ(o.Jobs, c.jobs) << what;
        EXPECT_EQ(o.Retries, c.retries) << what;
        EXPECT_EQ(o.ExcludeMasks, c.masks) << what;
        EXPECT_EQ(Plan().Modifiers, c.markers) << what;
    }
}

// A switch that takes a value, given another, halts naming itself and what it takes.
TEST(BadSwitchValue, NamesTheSwitchAndWhatItTakes) {
    // The tails are shared, and each row puts its own switch in front, so the message must repeat
    // the word as typed, case included.
    const std::string workers = " not understood: workers take 1 to 3 digits.";
    const std::string retries = " not understood: retries take 1 to 3 digits.";
    const std::string masks = " not understood: exclusions take one or more masks.";
    const std::string log = " not understood: the log takes a colon and a file name.";
    // One colon is allowed after "/w" and none after "/j": "/w::3" leaves ":3", which is no count,
    // and "/j:8" fails on its colon. "/x;" passes because only a bare "/x" is refused, though it
    // adds no mask.
    const struct {
        std::string arg, message;
    } cases[] = {
        {"/j", "Switch /j" + workers},
        {"/J", "Switch /J" + workers},
        {"/jx", "Switch /jx" + workers},
        {"/j4x", "Switch /j4x" + workers},
        {"/j1000", "Switch /j1000" + workers},
        {"/j:8", "Switch /j:8" + workers},
        {"/j-1", "Switch /j-1" + workers},
        {"/w", "Switch /w" + retries},
        {"/w:", "Switch /w:" + retries},
        {"/W1000", "Switch /W1000" + retries},
        {"/w:1000", "Switch /w:1000" + retries},
        {"/w::3", "Switch /w::3" + retries},
        {"/w5s", "Switch /w5s" + retries},
        {"/w 5", "Switch /w 5" + retries},
        {"/x", "Switch /x" + masks},
        {"/X", "Switch /X" + masks},
        {"/log", "Switch /log" + log},
        {"/LOG:", "Switch /LOG:" + log},
        {"/logfile.txt", "Switch /logfile.txt" + log},
        // Good values, and words that are no such switch.
        {"/j8", ""}, {"/W:3", ""}, {"/x;", ""}, {"/Log:a", ""},
        {"/p", ""}, {"/r", ""}, {"/Rx", ""}, {"/n", ""}, {"/h", ""}, {"/l", ""}, {"/lo", ""},
        {"j8", ""}, {"", ""}, {"Only1", ""},
    };
    // BadSwitchValue depends on its argument alone, so no options are reset between rows.
    for (const auto& c : cases) EXPECT_EQ(BadSwitchValue(c.arg), c.message) << c.arg;
}

}  // namespace

namespace {

// "/n" alone is the dry run; the words that begin with it stay what they were.
TEST(ParseSwitch, DryRunIsTheWordAlone) {
    // "/nr" is a switch of its own and must not start a dry run; "/nx" and "/n1" are no switches
    // and become markers.
    const struct {
        std::vector<std::string> args;
        bool dryRun, recurse;
        std::vector<std::string> markers;
    } cases[] = {
        {{}, false, false, {}},
        {{"/n"}, true, false, {}},
        {{"/N"}, true, false, {}},
        {{"/r", "/n"}, true, true, {}},
        {{"/nr"}, false, false, {}},
        {{"/nx"}, false, false, {"/nx"}},
        {{"/n1"}, false, false, {"/n1"}},
        {{"n"}, false, false, {"n"}},
    };
    for (const auto& c : cases) {
        const RunOptions o = Read(c.args);
        // The first row has no arguments, so args[0] may not be read there.
        EXPECT_EQ(o.DryRun, c.dryRun) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(o.Recurse, c.recurse) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(Plan().Modifiers, c.markers);
    }
}

}  // namespace

namespace {

TEST(ParseSwitch, HiddenIsTheWordAlone) {
    // The one flag serves both checks: a word that sets Hidden leaves no marker, and a word that
    // does not must be kept as one.
    const struct {
        std::string arg;
        bool hidden;
    } cases[] = {{"/h", true}, {"/H", true}, {"/hx", false}, {"/nh", false}, {"h", false}};
    for (const auto& c : cases) {
        const RunOptions o = Read({c.arg});
        EXPECT_EQ(o.Hidden, c.hidden) << c.arg;
        EXPECT_EQ(Plan().Modifiers.empty(), c.hidden) << c.arg;
    }
}

}  // namespace

namespace {

// Only a switch position counts; the last "/log:" with a name wins, in either case.
TEST(LogFileName, IsTheLastLogSwitchAfterTheActionWord) {
    // The position decides. With two sides the action stands at index 2, so a "/log:" there is not
    // counted; after an "@" word the action stands at index 1. A later "/log" or "/log:" without a
    // name does not erase an earlier name.
    const struct {
        std::vector<std::string> args;
        std::string name;
    } cases[] = {
        {{"a", "b", "List1", "/log:x.log"}, "x.log"},
        {{"a", "b", "List1", "/log:x.log", "All1", "/log:y z.log"}, "y z.log"},
        {{"a", "b", "List1", "/log:"}, ""},
        {{"a", "b", "/log:x.log"}, ""},
        {{"@pairs", "List1", "/log:x.log"}, "x.log"},
        {{"@pairs", "/log:x.log"}, ""},
        {{"a", "b", "List1", "/LOG:X.log"}, "X.log"},
        {{"a", "b", "List1", "/Log:x.log", "/log"}, "x.log"},
    };
    // No row is empty, so back() is valid.
    for (const auto& c : cases) EXPECT_EQ(LogFileName(c.args), c.name) << c.args.back();
    Options() = RunOptions{};
    // ParseSwitch must accept the word though it stores nothing, or it would end up among the file
    // markers.
    EXPECT_TRUE(ParseSwitch("/log:x.log"));
    EXPECT_TRUE(ParseSwitch("/LOG:x.log"));
}

}  // namespace
