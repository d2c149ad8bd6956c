// The switches that take a value, as a user spells them: in either case, with
// "/w:3" for "/w3"; a value they do not take halts where a bad file marker
// does, before any file is touched, naming the switch; a "/x" mask that holds a separator is a warning; "/?"
// alone is the help.
#include <filesystem>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

using Names = std::vector<std::string>;

class SwitchSpelling : public TwinfoldTest {
protected:
    void SetUp() override { Fresh(); }
    void Fresh() {
        std::filesystem::remove_all(ts::FsPath(P("one")));
        std::filesystem::remove_all(ts::FsPath(P("two")));
        std::filesystem::remove_all(ts::FsPath(P("run.log")));
        File("one/a.txt", "A");
        File("one/a.tmp", "T");
        File("one/build/b.o", "B");
        File("two/old.txt", "O");
    }
    std::string Copying(const std::string& name) const {
        return "Copying " + Rel("one/" + name) + " to " + Rel("two/" + name);
    }
    // What the run leaves: every file of before still there on side 1.
    const std::string one_ = TreeOf({F("a.txt", "A"), F("a.tmp", "T"), D("build"), F("build/b.o", "B")});
};

std::string Joined(const Names& args) {
    std::string s;
    for (const auto& a : args) s += a + " ";
    return s;
}

TEST_F(SwitchSpelling, CapitalsAndTheColonOfRetriesAreTheSwitchesInLowerCase) {
    const std::pair<Names, Names> cases[] = {
        {{"/W:0", "/H"}, {"/w0", "/h"}},
        {{"/X*.tmp;BUILD"}, {"/x*.tmp;BUILD"}},
        {{"/W3", "/X*.tmp", "/xbuild"}, {"/w3", "/x*.tmp", "/xbuild"}},
        {{"/w:3", "/XBuild", "/X*.TMP"}, {"/w3", "/xBuild", "/x*.TMP"}},
    };
    for (const auto& [spelt, lower] : cases) {
        SCOPED_TRACE(Joined(spelt));
        std::vector<ts::RunResult> runs;
        std::vector<std::string> trees;
        for (const Names* args : {&spelt, &lower}) {
            Fresh();
            runs.push_back(Run(Names{Rel("one/"), Rel("two"), "Copy1", "All1", "/r"} + *args));
            trees.push_back(Tree("two"));
            EXPECT_EQ(Tree("one"), one_);
        }
        EXPECT_EQ(runs[0].output, runs[1].output);
        EXPECT_EQ(runs[0].exitCode, 0);
        EXPECT_EQ(runs[1].exitCode, 0);
        EXPECT_EQ(trees[0], trees[1]);
    }
    // The masks took effect: only a.txt went over.
    EXPECT_EQ(Tree("two"), TreeOf({F("old.txt", "O"), F("a.txt", "A")}));
}

TEST_F(SwitchSpelling, WorkersAndTheLogInCapitals) {
    const auto r = Run({Rel("one/"), Rel("two"), "Copy1", "All1", "/J8", "/LOG:run.log", "/X*.tmp;build"});
    EXPECT_EQ(r.output, Out({Copying("a.txt")}));
    EXPECT_EQ(r.exitCode, 0);
    const std::string log = ts::ReadFile(P("run.log"));
    EXPECT_EQ(log.rfind("Started ", 0), 0u) << log;
    EXPECT_NE(log.find(Copying("a.txt")), std::string::npos) << log;
    EXPECT_NE(log.find("Ended "), std::string::npos) << log;
    EXPECT_EQ(Tree("two"), TreeOf({F("old.txt", "O"), F("a.txt", "A")}));
    EXPECT_EQ(Tree("one"), one_);
}

TEST_F(SwitchSpelling, AValueASwitchDoesNotTakeHaltsNamingTheSwitchBeforeAnyFileIsTouched) {
    const std::string workers = " not understood: workers take 1 to 3 digits.";
    const std::string retries = " not understood: retries take 1 to 3 digits.";
    const std::pair<std::string, std::string> cases[] = {
        {"/w1000", "Switch /w1000" + retries},
        {"/W:x", "Switch /W:x" + retries},
        {"/w", "Switch /w" + retries},
        {"/J", "Switch /J" + workers},
        {"/j:8", "Switch /j:8" + workers},
        {"/x", "Switch /x not understood: exclusions take one or more masks."},
        {"/log:", "Switch /log: not understood: the log takes a colon and a file name."},
        {"/Log", "Switch /Log not understood: the log takes a colon and a file name."},
    };
    const std::string two = Tree("two");
    for (const auto& [arg, message] : cases) {
        const auto r = Run({Rel("one/"), Rel("two"), "Copy1", "All1", arg, "/q"});
        EXPECT_EQ(r.output, Out(Halt(message))) << arg;
        EXPECT_EQ(r.exitCode, 1) << arg;
        EXPECT_EQ(Tree("one"), one_) << arg;
        EXPECT_EQ(Tree("two"), two) << arg;
    }
    // It halts where a bad file marker halts: after the side checks, not at all without pairs.
    EXPECT_EQ(Run({Rel("one/"), Rel("none"), "Copy1", "All1", "/w1000"}).output,
              Out(Halt("Second parameter must be a directory.")));
    ts::WriteFile(P("none.txt"), "");
    const auto none = Run({"@none.txt", "Copy1", "All1", "/w1000"});
    EXPECT_EQ(none.output, "");
    EXPECT_EQ(none.exitCode, 0);
    // The control-file form, and a bad value after a good log: the log holds the halt.
    ts::WriteFile(P("pairs.txt"), Rel("one/") + "\t" + Rel("two") + "\n");
    const auto r = Run({"@pairs.txt", "Copy1", "All1", "/log:run.log", "/w1000"});
    EXPECT_EQ(r.output, Out(Halt("Switch /w1000" + retries)));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(ts::ReadFile(P("run.log")).find(Out(Halt("Switch /w1000" + retries))), std::string::npos);
    EXPECT_EQ(Tree("two"), two);
    EXPECT_EQ(Tree("one"), one_);
}

TEST_F(SwitchSpelling, AnExclusionMaskHoldingASeparatorWarnsThatItMatchesNoName) {
    Names masks = {"build/", "one/a.tmp"};
    if (ts::BackslashSeparatesPaths()) masks.push_back("build\\b.o");
    for (const auto& mask : masks) {
        Fresh();
        const auto r = Run({Rel("one/"), Rel("two"), "Copy1", "All1", "/r", "/q", "/x*.none;" + mask + ";b.o"});
        EXPECT_EQ(r.output, Out({"WARNING: Exclusion mask " + mask + " holds a path separator; it matches no name"}))
            << mask;
        EXPECT_EQ(r.exitCode, 2) << mask;
        // It left nothing out: only "b.o" did.
        EXPECT_EQ(Tree("two"), TreeOf({F("old.txt", "O"), F("a.txt", "A"), F("a.tmp", "T")})) << mask;
        EXPECT_EQ(Tree("one"), one_) << mask;
    }
}

TEST_F(SwitchSpelling, ABackslashInAMaskIsPartOfANameWhereItSeparatesNothing) {
    if (ts::BackslashSeparatesPaths()) GTEST_SKIP() << "a backslash separates paths here";
    File("one/x\\y", "XY");
    const auto r = Run({Rel("one/"), Rel("two"), "Copy1", "All1", "/q", "/xx\\y"});
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(ts::Exists(P("two/x\\y")));
    EXPECT_TRUE(ts::Exists(P("two/a.txt")));
}

TEST_F(SwitchSpelling, QuestionMarkAloneIsTheHelpAndEndsWithZero) {
    const Names usage = Usage();
    const Names before(usage.begin(), usage.end() - 2);
    const auto r = Run({"/?"});
    EXPECT_EQ(r.exitCode, 0);
    const std::string start = Out(before + Names{"    or with:  Twinfold  @ControlFile  Action  [FileMarkers]", ""});
    EXPECT_EQ(r.output.substr(0, start.size()), start);
    // A line of its own for every switch, action word and file marker.
    const Names words = {"/j8", "/x*.tmp", "/h", "/n", "/s", "/w5", "/log:F", "/?", "List1", "Copy1", "Move1",
                         "Delete1", "Del1", "Update1", "Update2", "Sync", "Mirror2", "Only1", "Newer1", "Older1",
                         "Longer1", "Shorter1", "All1", "Size01", "NotSize01", "EightDot31", "NotEightDot31",
                         "Matches", "Mismatches", "Nonmatches", "SameLength", "DifferentLength", "ByteMatches",
                         "ByteMismatches", "ExactMatches", "ExactMismatches", "DateMismatches"};
    for (const auto& w : words) {
        const std::string eol = Out({""});
        EXPECT_NE(r.output.find(eol + "       " + w + " "), std::string::npos) << w;
    }
    EXPECT_EQ(r.output.find("Program halted"), std::string::npos);
    // Anywhere else "/?" is what it was: a side text, or a file marker.
    EXPECT_EQ(Run({"/?", Rel("two")}).output, Out(Usage()));
    const auto marker = Run({Rel("one/"), Rel("two"), "List1", "/?"});
    EXPECT_EQ(marker.output, Out(Halt("FileMarker /? does not end in 1, 2, or B.")));
    EXPECT_EQ(marker.exitCode, 1);
}

}  // namespace
}  // namespace tf
