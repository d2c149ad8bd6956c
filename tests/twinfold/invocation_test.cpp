// The command line, the control file, and the checks of each top-level pair.
#include <filesystem>

#include "tests/twinfold/twinfold_case.h"

namespace tf {
namespace {

// Tests start the program in a scratch tree where "one" holds a.txt and "two" is empty, then check
// what it printed, its exit code and the files left behind. A halt ends with 1, a run without
// trouble with 0.
class Invocation : public TwinfoldTest {
protected:
    void SetUp() override {
        File("one/a.txt", "A");
        ts::MakeDirs(P("two"));
    }
};

TEST_F(Invocation, TooFewArgumentsPrintTheUsageAndHalt) {
    // A pair needs a third argument, the action word, and a control file a second one. No
    // pairs.txt is made here, so the count is checked before the file is read. In the last case
    // "/?" counts as side 1, not as a switch.
    const std::vector<std::vector<std::string>> cases = {
        {}, {Rel("one/"), "two"}, {"@pairs.txt"}, {""}, {"/?", "two"},
    };
    for (const auto& args : cases) {
        const auto r = Run(args);
        EXPECT_EQ(r.output, Out(Usage())) << args.size();
        EXPECT_EQ(r.exitCode, 1);
    }
}

TEST_F(Invocation, ANormalRunEndsWithExitCodeZeroAndNoClosingLine) {
    // No marker follows List1, so a.txt goes unlisted although side 2 lacks it.
    const auto r = Run({Rel("one/"), "two", "List1"});
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(Invocation, SwitchesAreRecognisedOnlyAfterTheActionWord) {
    // "/q" as side 2 is a text like any other: no directory of that name.
    auto r = Run({Rel("one/"), "/q", "List1"});
    EXPECT_EQ(r.output, Out(Halt("Second parameter must be a directory.")));
    EXPECT_EQ(r.exitCode, 1);
    // Before, between and after the markers alike.
    r = Run({Rel("one/"), "two", "Copy1", "/Q", "All1", "/NC"});
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ts::ReadFile(P("two/a.txt")), "A");
}

TEST_F(Invocation, SideTwoMustBeAnExistingDirectory) {
    // A name that is not there, a name that is a file, and a wildcard. "t*" would match "two", but
    // side 2 is not expanded.
    for (const std::string& side2 : {std::string("missing"), Rel("one/a.txt"), std::string("t*")}) {
        const auto r = Run({Rel("one/"), side2, "List1", "All1"});
        EXPECT_EQ(r.output, Out(Halt("Second parameter must be a directory."))) << side2;
        EXPECT_EQ(r.exitCode, 1);
    }
}

TEST_F(Invocation, BothSidesNamingOneDirectoryHalt) {
    // On POSIX a path through "inner/.." resolves only if "inner" exists.
    ts::MakeDirs(P("one/inner"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Rel("one/*.*"), Rel("one/")},      // the same text
        {Rel("one/*.*"), "one"},            // the same directory, written differently
        {Rel("one/inner/../a.txt"), "one"},
        {"*.*", "."},                       // the current directory
        {"a.txt", Rel("../one"), },
    };
    for (const auto& [side1, side2] : cases) {
        // From inside "one", "../one" leads back to the current directory, where the bare "a.txt"
        // also lies. The other cases start in the scratch directory.
        const std::string cwd = side1 == "a.txt" ? "one" : "";
        const auto r = Run({side1, side2, "Copy1", "All1"}, {}, cwd);
        EXPECT_EQ(r.output, Out(Halt("Twinfold must operate on two different directories."))) << side1;
        EXPECT_EQ(r.exitCode, 1);
    }
    // The halt comes before anything is touched: "two" is still empty and a.txt keeps its size,
    // time and contents.
    EXPECT_EQ(Tree(), "d one/\nf one/a.txt 1 2020-01-01 12:00:00 \"A\"\nd one/inner/\nd two/\n");
}

TEST_F(Invocation, TheSameDirectoryTestIgnoresLetterCaseOnlyWhereNamesDo) {
    if (!ts::IsWindowsBuild()) {
        // Two directories whose names differ in case only are two directories.
        ts::MakeDirs(P("One"));
        // "One" is new and empty, so a.txt can be there afterwards only if the two were told apart
        // and the copy was made.
        const auto r = Run({Rel("one/*.*"), "One", "Copy1", "All1", "/q"});
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(ts::ReadFile(P("One/a.txt")), "A");
        return;
    }
    const auto r = Run({Rel("ONE/*.*"), Rel("one/"), "Copy1", "All1"});
    EXPECT_EQ(r.output, Out(Halt("Twinfold must operate on two different directories.")));
    EXPECT_EQ(r.exitCode, 1);
}

// Side 2 is completed with side 1's file set, after a separator.
TEST_F(Invocation, SideTwoIsCompletedWithTheNameOfSideOne) {
    // The completed side 2 of the second case, "two/one", has to exist like any other side 2.
    ts::MakeDirs(P("two/one"));
    File("two/b.txt", "B");
    struct Case {
        std::string side1, side2;
        std::vector<std::string> output;
    };
    const std::vector<Case> cases = {
        // A trailing separator: side 2 gets only a separator.
        {Rel("one/"), "two", {"Copying " + Rel("one/a.txt") + " to " + Rel("two/a.txt")}},
        // A directory without one: side 2 becomes its same-named subdirectory.
        {"one", "two", {"Copying " + Rel("one/a.txt") + " to " + Rel("two/one/a.txt")}},
        // A side 2 with a trailing separator gets a second one.
        {Rel("one/*.txt"), Rel("two/"), {"Copying " + Rel("one/a.txt") + " to " + Rel("two//a.txt")}},
    };
    for (const auto& c : cases) {
        const auto r = Run({c.side1, c.side2, "Copy1", "Only1"});
        EXPECT_EQ(r.output, Out(c.output)) << c.side1 << " " << c.side2;
        EXPECT_EQ(r.exitCode, 0);
        // The first and third cases both write two/a.txt, so a copy left behind would change where
        // the later one starts. Removing a file that is not there is no error, so both paths can
        // be tried after each case.
        std::filesystem::remove(P("two/a.txt"));
        std::filesystem::remove(P("two/one/a.txt"));
    }
}

// An empty side 2 is the current directory, never the root.
TEST_F(Invocation, AnEmptySideTwoIsTheCurrentDirectory) {
    ts::MakeDirs(P("two"));
    // The run starts in "two", so side 1 has to climb out of it. The line ends in a plain "a.txt":
    // a separator put after the empty side 2 would have made it "/a.txt", a file in the root.
    const auto r = Run({Rel("../one/*.txt"), "", "Copy1", "All1"}, {}, "two");
    EXPECT_EQ(r.output, Out({"Copying " + Rel("../one/a.txt") + " to a.txt"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ts::ReadFile(P("two/a.txt")), "A");
}

TEST_F(Invocation, ABareDriveMeansThatDrivesCurrentDirectory) {
    if (!ts::HasDrives()) GTEST_SKIP() << "no drives on this platform";
    // The first two characters of the scratch path, such as "C:". The lines expected below then
    // read "C:.\a.txt", a path relative to the current directory of that drive.
    const std::string drive = dir_.Path().substr(0, 2);
    // Side 2 the bare drive: the scratch directory, current on that drive.
    auto r = Run({Rel("one/*.*"), drive, "Copy1", "All1"});
    EXPECT_EQ(r.output, Out({"Copying " + Rel("one/a.txt") + " to " + drive + ".\\a.txt"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ts::ReadFile(P("a.txt")), "A");
    // Side 1 the bare drive, from inside "one".
    r = Run({drive, Rel("../two"), "Copy1", "All1"}, {}, "one");
    EXPECT_EQ(r.output, Out({"Copying " + drive + ".\\a.txt to ..\\two\\a.txt"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ts::ReadFile(P("two/a.txt")), "A");
}

// Two sources and two empty targets give two independent pairs, so each test can see which lines
// of the control file were acted on.
class ControlFile : public TwinfoldTest {
protected:
    void SetUp() override {
        File("one/a.txt", "A");
        File("three/c.txt", "C");
        ts::MakeDirs(P("two"));
        ts::MakeDirs(P("four"));
    }
    // One line of the control file without its line end, which the caller adds. Side 2 goes in
    // exactly as given, so a test can put a further tab or a missing name there.
    std::string Pair(const std::string& side1, const std::string& side2) { return Rel(side1) + "\t" + side2; }
    std::string Copying(const std::string& from, const std::string& to) {
        return "Copying " + Rel(from) + " to " + Rel(to);
    }
};

TEST_F(ControlFile, PairsAreProcessedInTheOrderOfTheLines) {
    // "three" comes before "one", so a program that sorted the pairs would fail here.
    ts::WriteFile(P("pairs.txt"), Pair("three/", "four") + "\r\n" + Pair("one/", "two") + "\r\n");
    const auto r = Run({"@pairs.txt", "Copy1", "All1"});
    EXPECT_EQ(r.output, Out({Copying("three/c.txt", "four/c.txt"), Copying("one/a.txt", "two/a.txt")}));
    EXPECT_EQ(r.exitCode, 0);
}

// Each pair is kept whole however many lines come before it, whatever their
// line ends and lengths.
TEST_F(ControlFile, EveryPairOfALongFileIsReadWhole) {
    // The lengths run from one character to ten, and the line ends below alternate between "\n"
    // and "\r\n". A remnant of one line carried into the next would show up in a path.
    const std::vector<std::string> sides = {"s1", "second", "s3", "4", "fifth-side", "s6"};
    std::string text;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        File(sides[i] + "/" + name, "content " + std::to_string(i));
        ts::MakeDirs(P("t" + std::to_string(i)));
        text += Pair(sides[i] + "/", "t" + std::to_string(i)) + (i % 2 ? "\r\n" : "\n");
        expected.push_back(Copying(sides[i] + "/" + name, "t" + std::to_string(i) + "/" + name));
    }
    ts::WriteFile(P("pairs.txt"), text);
    const auto r = Run({"@pairs.txt", "Copy1", "All1"});
    EXPECT_EQ(r.output, Out(expected));
    EXPECT_EQ(r.exitCode, 0);
    // Each source still holds its one file, and each target has that file and no other.
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const std::string file = F("f" + std::to_string(i) + ".txt", "content " + std::to_string(i));
        EXPECT_EQ(Tree(sides[i]), TreeOf({file})) << sides[i];
        EXPECT_EQ(Tree("t" + std::to_string(i)), TreeOf({file})) << i;
    }
}

TEST_F(ControlFile, UnusableLinesAreWarnedAboutOrSkippedAndTheRestIsRead) {
    // The empty line and "ab" are under three characters and are skipped in silence. "abc" has no
    // tab, "\tab" has no side 1 and "ab\t" no side 2, so these three are warned about.
    const std::string text = "\n" "ab\n" "abc\n" "\tab\n" "ab\t\n" + Pair("one/", "two") + "\n" +
                             Pair("three/", "four");  // the last line has no line feed
    ts::WriteFile(P("pairs.txt"), text);
    const auto r = Run({"@pairs.txt", "Copy1", "All1"});
    EXPECT_EQ(r.output, Out({"WARNING: Could not parse abc", "WARNING: Could not parse \tab",
                             "WARNING: Could not parse ab\t", Copying("one/a.txt", "two/a.txt"),
                             Copying("three/c.txt", "four/c.txt")}));
    // Warnings alone give 2, even though both good pairs were carried out.
    EXPECT_EQ(r.exitCode, 2);
}

TEST_F(ControlFile, ASecondTabBelongsToSideTwo) {
    // The line is split at its first tab, which leaves "two\tfour" as side 2. No directory has
    // that name, though "two" and "four" both exist.
    ts::WriteFile(P("pairs.txt"), Pair("one/", "two\tfour") + "\n");
    const auto r = Run({"@pairs.txt", "Copy1", "All1"});
    EXPECT_EQ(r.output, Out(Halt("Second parameter must be a directory.")));
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(ControlFile, ABadPairHaltsAfterTheEarlierPairsAreDone) {
    // The third pair is sound, but the halt at the second keeps it from being reached.
    ts::WriteFile(P("pairs.txt"), Pair("one/", "two") + "\n" + Pair("three/", "missing") + "\n" +
                                      Pair("three/", "four") + "\n");
    const auto r = Run({"@pairs.txt", "Copy1", "All1"});
    EXPECT_EQ(r.output, Out(std::vector<std::string>{Copying("one/a.txt", "two/a.txt")} +
                            Halt("Second parameter must be a directory.")));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(ts::Exists(P("four/c.txt")));
}

TEST_F(ControlFile, LongLinesAreReadWhole) {
    std::string longSide1;
    // A hundred "./" steps add 200 characters without changing the directory meant. The pair after
    // it shows that reading resumes at the start of the next line.
    for (int i = 0; i < 100; ++i) longSide1 += "." + std::string(1, ts::Sep());
    longSide1 += Rel("one/");
    ts::WriteFile(P("pairs.txt"), longSide1 + "\t" + "two" + "\n" + Pair("three/", "four") + "\n");
    const auto r = Run({"@pairs.txt", "Copy1", "All1", "/q"});
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ts::ReadFile(P("two/a.txt")), "A");
    EXPECT_EQ(ts::ReadFile(P("four/c.txt")), "C");
}

TEST_F(ControlFile, ACtrlZEndsTheFile) {
    // The literal is split after \x1a because "bad" consists of hex digits, which would otherwise
    // be read as part of the escape. Both lines behind the mark would leave a trace if read: a
    // warning for the one without a tab, a copy for the other.
    ts::WriteFile(P("pairs.txt"), Pair("one/", "two") + "\n\x1a" + "bad line\n" + Pair("three/", "four") + "\n");
    const auto r = Run({"@pairs.txt", "Copy1", "All1"});
    EXPECT_EQ(r.output, Out({Copying("one/a.txt", "two/a.txt")}));
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(ControlFile, AnEmptyControlFileGivesARunThatDoesNothing) {
    ts::WriteFile(P("empty.txt"), "");
    // A blank line and one of two characters: both are too short to be a pair or to earn a
    // warning.
    ts::WriteFile(P("skipped.txt"), "\r\nab\r\n");
    for (const char* arg : {"@empty.txt", "@skipped.txt"}) {
        // The action word is only looked at when a pair is processed.
        const auto r = Run({arg, "NoSuchAction", "NoSuchMarker"});
        EXPECT_EQ(r.output, "") << arg;
        EXPECT_EQ(r.exitCode, 0) << arg;
    }
}

TEST_F(ControlFile, AControlFileThatCannotBeReadHalts) {
    // A directory is there to be found but cannot be read as a file, so it halts like a missing
    // name.
    ts::MakeDirs(P("adir"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"@missing.txt", "missing.txt"},
        {"@", ""},
        {"@adir", "adir"},
        {"@" + Rel("nodir/pairs.txt"), Rel("nodir/pairs.txt")},
    };
    for (const auto& [arg, name] : cases) {
        const auto r = Run({arg, "Update2", "/r"});
        EXPECT_EQ(r.output, Out(Halt("Could not read control file " + name + "."))) << arg;
        EXPECT_EQ(r.exitCode, 1) << arg;
    }
}

TEST_F(ControlFile, ALineEndsAtItsFirstNul) {
    File("one/a.txt", "A");
    File("two/b.txt", "B");
    // The length is given because a string built from the bare literal would stop at the NUL and
    // be empty. Cut at that NUL, side 2 is "two", and the deletion of b.txt, which "one" lacks,
    // proves it.
    ts::WriteFile(P("pairs.txt"), Pair("one/", "two") + std::string("\0junk", 5) + "\n");
    const auto r = Run({"@pairs.txt", "Del2", "Only2"});
    EXPECT_EQ(r.output, Out({"Deleting " + Rel("two/b.txt")}));
    EXPECT_EQ(r.exitCode, 0);
}

}  // namespace
}  // namespace tf
