/*
 * Feeds argument lists to the switch parser and checks which arguments change the run's options
 * and which are kept as file markers. Most tests are tables read through Read, which resets the
 * options, parses one row and hands back a copy; the markers are then looked up in the shared
 * Plan(). Options() and Plan() outlive a row, so a row must be checked before the next one is
 * parsed.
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
    // ParseModifiers resets only some of the options, so without this line a "/q" of one row would
    // still hold in the next.
    Options() = RunOptions{};
    ParseModifiers(args, 0);
    return Options();
}

// Rows are filled by position: quiet, recurse and skip come before the skips text, terminate,
// ctrlz and confirm after it. Swapping two flags here would still compile and silently change what
// the rows mean.
struct SwitchCase {
    std::vector<std::string> args;
    bool quiet, recurse, skip;
    std::string skips;
    bool terminate, ctrlz, confirm;
    std::vector<std::string> markers;
};

// Whole words such as "/Q" match in either case, but a switch that carries text needs its
// lower-case prefix. "/r_" turns recursion and skipping on and keeps "_" as the skips; a later
// "/nr" turns only the recursion off.
TEST(ParseSwitch, SortsArgumentsIntoSwitchesAndFileMarkersInOrder) {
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
        {{"/x", "/qq", "", "-q"}, false, false, false, "", true, false, false, {"/x", "/qq", "", "-q"}},
    };
    for (const auto& c : cases) {
        const RunOptions o = Read(c.args);
        std::string what;
        for (const auto& a : c.args) what += "[" + a + "]";
        EXPECT_EQ(o.Quiet, c.quiet) << what;
        EXPECT_EQ(o.Recurse, c.recurse) << what;
        EXPECT_EQ(o.SkipSubdirs, c.skip) << what;
        EXPECT_EQ(o.RecurseSkips, c.skips) << what;
        EXPECT_EQ(o.Terminate, c.terminate) << what;
        EXPECT_EQ(o.CtrlZ, c.ctrlz) << what;
        EXPECT_EQ(o.Confirm, c.confirm) << what;
        // No row sets a probability, so the default of 2 must survive, also for "/P5", which ends
        // up as a marker.
        EXPECT_EQ(o.PtoUse, 2.0f) << what;
        EXPECT_EQ(Plan().Modifiers, c.markers) << what;
    }
}

TEST(ParseSwitch, ProbabilityReadsTheLongestDecimalPrefix) {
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
        // The default of 2 is not among the wanted values, so a result of 0 proves that the switch
        // stored it.
        Options() = RunOptions{};
        // The prefix alone makes it a switch: "/pabc" is accepted with the value 0, not refused.
        EXPECT_TRUE(ParseSwitch(arg)) << arg;
        EXPECT_EQ(Options().PtoUse, want) << arg;
    }
    Options() = RunOptions{};
    ASSERT_TRUE(ParseSwitch("/p1e999"));  // no range check
    EXPECT_TRUE(std::isinf(Options().PtoUse));
}

// Each option is first set away from its default. Afterwards Recurse, Terminate, CtrlZ and Confirm
// are back at their defaults, while the others keep what an earlier invocation left.
TEST(ParseModifiers, ResetsOnlyTheSwitchesThatEveryInvocationStartsFrom) {
    Options() = RunOptions{};
    Options().Quiet = true;
    Options().Recurse = true;
    Options().SkipSubdirs = true;
    Options().RecurseSkips = "_";
    Options().PtoUse = 0.5f;
    Options().Terminate = false;
    Options().CtrlZ = true;
    Options().Confirm = true;
    // An old marker shows that the list is replaced, not appended to.
    Plan().Modifiers = {"Old1"};
    ParseModifiers({"Action", "All1"}, 1);
    const RunOptions& o = Options();
    EXPECT_TRUE(o.Quiet);
    EXPECT_TRUE(o.SkipSubdirs);
    EXPECT_EQ(o.RecurseSkips, "_");
    EXPECT_EQ(o.PtoUse, 0.5f);
    EXPECT_FALSE(o.Recurse);
    EXPECT_TRUE(o.Terminate);
    EXPECT_FALSE(o.CtrlZ);
    EXPECT_FALSE(o.Confirm);
    EXPECT_EQ(Plan().Modifiers, std::vector<std::string>{"All1"});
}

}  // namespace

namespace {

// "/j" with one to three digits sets the workers; anything else is a marker.
TEST(ParseSwitch, WorkerSwitchTakesANumberAndOnlyANumber) {
    // Zero is also the default, so only the markers tell "/j0", a valid switch, from "/j", which
    // is not one. The last switch wins: "/j16" then "/j2" gives 2. Four digits are refused whole,
    // not cut to three.
    const struct {
        std::vector<std::string> args;
        unsigned jobs;
        std::vector<std::string> markers;
    } cases[] = {
        {{}, 0, {}},
        {{"/j1"}, 1, {}},
        {{"/j8"}, 8, {}},
        {{"/j16", "/j2"}, 2, {}},
        {{"/j0"}, 0, {}},
        {{"/j"}, 0, {"/j"}},
        {{"/jx"}, 0, {"/jx"}},
        {{"/j4x"}, 0, {"/j4x"}},
        {{"/j1000"}, 0, {"/j1000"}},
        {{"/J4"}, 0, {"/J4"}},
    };
    for (const auto& c : cases) {
        const RunOptions o = Read(c.args);
        EXPECT_EQ(o.Jobs, c.jobs) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(Plan().Modifiers, c.markers);
    }
}

}  // namespace

namespace {

// "/x" and at least one character: masks separated by ";", added up over the switches.
TEST(ParseSwitch, ExcludeSwitchesAddUpTheirMasks) {
    // Empty pieces are dropped: "/xb;;c;" adds just b and c. "/x;" is therefore a switch without
    // masks, while "/x" has no character after it and stays a marker.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> masks, markers;
    } cases[] = {
        {{"/x*.tmp"}, {"*.tmp"}, {}},
        {{"/x*.tmp;Thumbs.db;node_modules"}, {"*.tmp", "Thumbs.db", "node_modules"}, {}},
        {{"/xa", "/q", "/xb;;c;"}, {"a", "b", "c"}, {}},
        {{"/x;"}, {}, {}},
        {{"/x"}, {}, {"/x"}},
        {{"/X*.tmp"}, {}, {"/X*.tmp"}},
    };
    for (const auto& c : cases) {
        const RunOptions o = Read(c.args);
        EXPECT_EQ(o.ExcludeMasks, c.masks) << c.args[0];
        EXPECT_EQ(Plan().Modifiers, c.markers) << c.args[0];
    }
}

}  // namespace

namespace {

// "/n" alone is the dry run; the words that begin with it stay what they were.
TEST(ParseSwitch, DryRunIsTheWordAlone) {
    // "/nr" is the word that turns recursion off, so it gives neither a dry run nor a marker;
    // "/nx" is no known word and becomes a marker.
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
        EXPECT_EQ(o.DryRun, c.dryRun) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(o.Recurse, c.recurse) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(Plan().Modifiers, c.markers);
    }
}

}  // namespace

namespace {

TEST(ParseSwitch, HiddenIsTheWordAlone) {
    const struct {
        std::string arg;
        bool hidden;
    } cases[] = {{"/h", true}, {"/H", true}, {"/hx", false}, {"/nh", false}, {"h", false}};
    for (const auto& c : cases) {
        const RunOptions o = Read({c.arg});
        EXPECT_EQ(o.Hidden, c.hidden) << c.arg;
        // An argument here is either the switch or a marker, so one flag answers for both checks.
        EXPECT_EQ(Plan().Modifiers.empty(), c.hidden) << c.arg;
    }
}

}  // namespace

namespace {

// Only a switch position counts; the last "/log:" with a name wins.
TEST(LogFileName, IsTheLastLogSwitchAfterTheActionWord) {
    // Switch positions begin after the action word, which is third after two directories but
    // second after one "@" argument. In the row "a", "b", "/log:x.log" the text stands where the
    // action word belongs, so no name is found.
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
        {{"a", "b", "List1", "/LOG:x.log"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LogFileName(c.args), c.name) << c.args.back();
    // The parser has to accept a named log switch too, or it would be listed as a marker; without
    // a name it is refused.
    Options() = RunOptions{};
    EXPECT_TRUE(ParseSwitch("/log:x.log"));
    EXPECT_FALSE(ParseSwitch("/log:"));
}

}  // namespace

namespace {

// "/w" with one to three digits sets the retries; anything else is a marker.
TEST(ParseSwitch, RetrySwitchTakesANumberAndOnlyANumber) {
    // Three digits are the limit, so 999 is the largest count and "/w1000" is a marker. A repeated
    // switch overwrites: "/w12" then "/w3" gives 3, not 15.
    const struct {
        std::vector<std::string> args;
        unsigned retries;
        std::vector<std::string> markers;
    } cases[] = {
        {{}, 0, {}},
        {{"/w5"}, 5, {}},
        {{"/w0"}, 0, {}},
        {{"/w12", "/w3"}, 3, {}},
        {{"/w999"}, 999, {}},
        {{"/w"}, 0, {"/w"}},
        {{"/wx"}, 0, {"/wx"}},
        {{"/w5s"}, 0, {"/w5s"}},
        {{"/w1000"}, 0, {"/w1000"}},
        {{"/W5"}, 0, {"/W5"}},
    };
    for (const auto& c : cases) {
        const RunOptions o = Read(c.args);
        EXPECT_EQ(o.Retries, c.retries) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(Plan().Modifiers, c.markers);
    }
}

}  // namespace
