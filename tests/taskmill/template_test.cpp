// Template tasks: the template file, the parameters, the markers and the
// mismatch warnings on standard output and in "MasterRecord.Txt".
#include <gtest/gtest.h>

#include "tests/support/conditions.h"
#include "tests/taskmill/taskmill_case.h"

namespace tm_test {
namespace {

// The counter after a run of task 1. It also serves as a fixture where a case has to start at task
// 2.
const std::string Dat1 = L({"1"});

// Used twice per case: as expected standard output and as the text added to MasterRecord.Txt. The
// task number is that of the task performed, so a stored 2 gives 3 here.
std::string Unused(int task, const std::string& templateName) {
    return L({"** Template parameter error warning for task " + std::to_string(task) + ":  TaskList line",
              "** specifies more parameters than are used in template file " + templateName});
}

// The opposite mismatch. When both apply to one task, this text follows the one from Unused.
std::string Missing(int task, const std::string& templateName) {
    return L({"## Template parameter error warning for task " + std::to_string(task) + ":  Template file",
              "## " + templateName + " uses more parameters than are specified in TaskList.txt."});
}

// Expected on standard output only, with exit code 0; the cases that use it list no
// MasterRecord.Txt, so a log entry would fail them.
std::string NotFound(const std::string& templateName) {
    return L({"Error: The requested template file (" + templateName + ") was not found,",
              " so the tasklist.txt line has been skipped."});
}

class Markers : public ::testing::TestWithParam<Case> {};
// Template output ends where the template ends. Unlike single lines and blocks it gets no Exit
// line, and an added one would fail these cases.
TEST_P(Markers, AreReplacedByTheirParameters) { RunCase(GetParam()); }

// Parameters are put in one after another, A first. With "%B" and "two", "[%A]" becomes "[%B]" and
// then "[two]"; the other way round, a "%A" brought in by parameter B stays. A marker wholly
// inside the inserted text is not replaced again, which would never end for "<%A>", but one formed
// with the next character is: "%" turns "%AA." into "%A." and then "%.". Growth is cut at 255,
// here from 200 + 200 = 400. Two tabs enclose an empty parameter, while a run of spaces is one
// gap. One empty line at the template's end is dropped.
INSTANTIATE_TEST_SUITE_P(Taskmill, Markers, ::testing::Values(
    Case{"TwoParametersTwoMarkers",
         {{"TaskList.Txt", L({"@copier src dst"})}, {"copier.bat", L({"copy %A %B", "echo done"})}}, "", 0,
         {{"out.bat", L({"copy src dst", "echo done"})}, {"TaskList.Dat", Dat1}}},
    Case{"IndentedHeadLineAndRunsOfSpaces",
         {{"TaskList.Txt", L({"   @t    one    two   "})}, {"t.bat", L({"%B-%A"})}}, "", 0,
         {{"out.bat", L({"two-one"})}, {"TaskList.Dat", Dat1}}},
    Case{"MarkerTwiceInALine",
         {{"TaskList.Txt", L({"@t x"})}, {"t.bat", L({"%A and %A", "%A"})}}, "", 0,
         {{"out.bat", L({"x and x", "x"})}, {"TaskList.Dat", Dat1}}},
    Case{"SmallLetterAfterAPercentSignIsText",
         {{"TaskList.Txt", L({"@t x"})}, {"t.bat", L({"%a %1 %A %%"})}}, "", 0,
         {{"out.bat", L({"%a %1 x %%"})}, {"TaskList.Dat", Dat1}}},
    Case{"MarkerInParameterOneIsFilledByALaterParameter",
         {{"TaskList.Txt", L({"@t %B two"})}, {"t.bat", L({"[%A]"})}}, "", 0,
         {{"out.bat", L({"[two]"})}, {"TaskList.Dat", Dat1}}},
    Case{"MarkerOfAnEarlierParameterStaysText",
         {{"TaskList.Txt", L({"@t one %A"})}, {"t.bat", L({"%A %B"})}}, "", 0,
         {{"out.bat", L({"one %A"})}, {"TaskList.Dat", Dat1}}},
    Case{"ParameterHoldingItsOwnMarkerIsInsertedOnce",
         {{"TaskList.Txt", L({"@t <%A>"})}, {"t.bat", L({"%A=%A"})}}, "", 0,
         {{"out.bat", L({"<%A>=<%A>"})}, {"TaskList.Dat", Dat1}}},
    Case{"InsertedTextFormingAMarkerWithItsNeighbourIsReplaced",
         {{"TaskList.Txt", L({"@t %"})}, {"t.bat", L({"%AA."})}}, "", 0,
         {{"out.bat", L({"%."})}, {"TaskList.Dat", Dat1}}},
    Case{"LineGrowingPast255IsCut",
         {{"TaskList.Txt", L({"@t " + Repeat("p", 200)})}, {"t.bat", L({"%A%A"})}}, "", 0,
         {{"out.bat", L({Repeat("p", 255)})}, {"TaskList.Dat", Dat1}}},
    Case{"SpaceOptionTurnsItsCharacterIntoSpaces",
         {{"TaskList.Txt", L({"@t Program_Files x -s_"})}, {"t.bat", L({"dir \"%A\" %B"})}}, "", 0,
         {{"out.bat", L({"dir \"Program Files\" x"})}, {"TaskList.Dat", Dat1}}},
    Case{"TwoTabsGiveAnEmptyParameter",
         {{"TaskList.Txt", L({"@t a\t\tc"})}, {"t.bat", L({"[%A][%B][%C]"})}}, "", 0,
         {{"out.bat", L({"[a][][c]"})}, {"TaskList.Dat", Dat1}}},
    Case{"TemplateEndingInTwoEmptyLinesKeepsOne",
         {{"TaskList.Txt", L({"@t x"})}, {"t.bat", L({"echo %A", "", ""})}}, "", 0,
         {{"out.bat", L({"echo x", ""})}, {"TaskList.Dat", Dat1}}},
    Case{"TemplateWithoutFinalLineBreak",
         {{"TaskList.Txt", L({"@t x"})}, {"t.bat", "echo %A\r\necho end"}}, "", 0,
         {{"out.bat", L({"echo x", "echo end"})}, {"TaskList.Dat", Dat1}}},
    Case{"TemplateInASubdirectory",
         {{"TaskList.Txt", L({"@sub/t x"})}, {"sub", "<directory>"}, {"sub/t.bat", L({"echo %A"})}}, "", 0,
         {{"out.bat", L({"echo x"})}, {"TaskList.Dat", Dat1}}},
    Case{"WordEndingInBatGetsASecondBat",
         {{"TaskList.Txt", L({"@t.bat x"})}, {"t.bat.bat", L({"echo %A"})}, {"t.bat", L({"wrong"})}}, "", 0,
         {{"out.bat", L({"echo x"})}, {"TaskList.Dat", Dat1}}},
    Case{"TemplateOfTaskTwo",
         {{"TaskList.Txt", L({"echo one", "@t x"})}, {"TaskList.Dat", Dat1}, {"t.bat", L({"echo %A"})}}, "", 0,
         {{"out.bat", L({"echo x"})}, {"TaskList.Dat", L({"2"})}}}),
    CaseName());

class Mismatches : public ::testing::TestWithParam<Case> {};
// A mismatch does not stop the task: the batch text is written, the counter advances and the exit
// code stays 0. Cases with empty output list no MasterRecord.Txt, so they also check that no log
// is made.
TEST_P(Mismatches, AreWarnedOnStandardOutputAndInTheLog) { RunCase(GetParam()); }

// The check looks at which markers occur, not at totals: with a and b against "%B %C", a is unused
// and %C has no value, so both warnings appear. In "%DATE%" the first two characters are marker D:
// three parameters leave it alone with a warning, and a fourth, d, turns it into "dATE%" with
// none. "-s_" is an option only as the last word; before another word it takes letter B and counts
// as unused. Markers end at Z, so a 27th parameter has no place to go.
INSTANTIATE_TEST_SUITE_P(Taskmill, Mismatches, ::testing::Values(
    Case{"MoreParametersThanMarkers",
         {{"TaskList.Txt", L({"@t a b c"})}, {"t.bat", L({"%A %B"})}}, Unused(1, "t.bat"), 0,
         {{"out.bat", L({"a b"})}, {"TaskList.Dat", Dat1}, {"MasterRecord.Txt", Unused(1, "t.bat")}}},
    Case{"MarkerAfterTheParametersRunOutStays",
         {{"TaskList.Txt", L({"@t a b"})}, {"t.bat", L({"%A %B %C"})}}, Missing(1, "t.bat"), 0,
         {{"out.bat", L({"a b %C"})}, {"TaskList.Dat", Dat1}, {"MasterRecord.Txt", Missing(1, "t.bat")}}},
    Case{"BothInOrderAppendedToTheLog",
         {{"TaskList.Txt", L({"echo 1", "echo 2", "@t a b"})}, {"TaskList.Dat", L({"2"})},
          {"t.bat", L({"%B %C"})}, {"MasterRecord.Txt", L({"earlier"})}},
         Unused(3, "t.bat") + Missing(3, "t.bat"), 0,
         {{"out.bat", L({"b %C"})}, {"TaskList.Dat", L({"3"})},
          {"MasterRecord.Txt", L({"earlier"}) + Unused(3, "t.bat") + Missing(3, "t.bat")}}},
    Case{"EnvironmentVariableWithFewerParameters",
         {{"TaskList.Txt", L({"@t a b c"})}, {"t.bat", L({"echo %A %B %C %DATE%"})}}, Missing(1, "t.bat"), 0,
         {{"out.bat", L({"echo a b c %DATE%"})}, {"TaskList.Dat", Dat1},
          {"MasterRecord.Txt", Missing(1, "t.bat")}}},
    Case{"EnvironmentVariableWithFourParameters",
         {{"TaskList.Txt", L({"@t a b c d"})}, {"t.bat", L({"echo %A %B %C %DATE%"})}}, "", 0,
         {{"out.bat", L({"echo a b c dATE%"})}, {"TaskList.Dat", Dat1}}},
    Case{"SpaceOptionNeedsNoMarker",
         {{"TaskList.Txt", L({"@t a_b -s_"})}, {"t.bat", L({"echo %A"})}}, "", 0,
         {{"out.bat", L({"echo a b"})}, {"TaskList.Dat", Dat1}}},
    Case{"SpaceOptionNotLastIsAParameter",
         {{"TaskList.Txt", L({"@t a_b -s_ c"})}, {"t.bat", L({"echo %A %C"})}}, Unused(1, "t.bat"), 0,
         {{"out.bat", L({"echo a_b c"})}, {"TaskList.Dat", Dat1}, {"MasterRecord.Txt", Unused(1, "t.bat")}}},
    Case{"ShortOrCapitalSpaceOptionIsAParameter",
         {{"TaskList.Txt", L({"@t a_b -S_ -s"})}, {"t.bat", L({"%A %B %C"})}}, "", 0,
         {{"out.bat", L({"a_b -S_ -s"})}, {"TaskList.Dat", Dat1}}},
    Case{"ParametersBeyondTwentySixAreUnused",
         {{"TaskList.Txt", L({"@t 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27"})},
          {"t.bat", L({"%A %B %C %D %E %F %G %H %I %J %K %L %M", "%N %O %P %Q %R %S %T %U %V %W %X %Y %Z"})}},
         Unused(1, "t.bat"), 0,
         {{"out.bat", L({"1 2 3 4 5 6 7 8 9 10 11 12 13", "14 15 16 17 18 19 20 21 22 23 24 25 26"})},
          {"TaskList.Dat", Dat1}, {"MasterRecord.Txt", Unused(1, "t.bat")}}}),
    CaseName());

class NothingToWrite : public ::testing::TestWithParam<Case> {};
// The task counts as done although it yields no text, so the next run goes on to the following
// task.
TEST_P(NothingToWrite, WritesAnEmptyOutputFileAndAdvancesTheCounter) { RunCase(GetParam()); }

// The word after the at sign gets ".bat" added, so with a space there the name is just ".bat".
// Only the missing templates print a message; an empty one is silent. A template of one empty line
// counts as empty too, because its final empty line is dropped.
INSTANTIATE_TEST_SUITE_P(Taskmill, NothingToWrite, ::testing::Values(
    Case{"MissingTemplate",
         {{"TaskList.Txt", L({"@absent a", "echo two"})}, {"out.bat", L({"old"})}}, NotFound("absent.bat"), 0,
         {{"out.bat", ""}, {"TaskList.Dat", Dat1}}},
    Case{"SpaceAfterTheAtSignLooksForDotBat",
         {{"TaskList.Txt", L({"@ a"})}, {"out.bat", L({"old"})}}, NotFound(".bat"), 0, {{"out.bat", ""}, {"TaskList.Dat", Dat1}}},
    Case{"EmptyTemplate",
         {{"TaskList.Txt", L({"@t a"})}, {"t.bat", ""}, {"out.bat", L({"old"})}}, "", 0, {{"out.bat", ""}, {"TaskList.Dat", Dat1}}},
    Case{"TemplateOfOneEmptyLine",
         {{"TaskList.Txt", L({"@t a"})}, {"t.bat", L({""})}}, "", 0, {{"out.bat", ""}, {"TaskList.Dat", Dat1}}}),
    CaseName());

class TemplateFiles : public ::testing::TestWithParam<Case> {};
// Cases with an empty change list prove the order of steps: an error must come before the output
// file, the counter or the log is touched.
TEST_P(TemplateFiles, AreReadOrRefusedBeforeAnythingIsWritten) { RunCase(GetParam()); }

const std::string Old = L({"old"});

// A missing directory counts as a missing template, but a directory in the template's place is a
// runtime error. Output and template are compared as files, not as names: "sub/./t2.bat" is
// refused for "sub/t2.bat". Otherwise the run would overwrite its own template. With X Y Z against
// "%A %D" both mismatch warnings would be due, yet the refusal must be the only output. The UTF-16
// text is given its length, 10 bytes, because of its zero bytes.
INSTANTIATE_TEST_SUITE_P(Taskmill, TemplateFiles, ::testing::Values(
    Case{"TemplateInAMissingDirectoryIsNotFound",
         {{"TaskList.Txt", L({"@no/t a"})}, {"out.bat", Old}}, NotFound("no/t.bat"), 0,
         {{"out.bat", ""}, {"TaskList.Dat", Dat1}}},
    Case{"TemplateThatIsADirectoryIsARuntimeError",
         {{"TaskList.Txt", L({"@t a"})}, {"t.bat", "<directory>"}, {"out.bat", Old}},
         L({"Runtime error 5 at 0x........"}), 5, {}},
    Case{"Utf8MarkOfATemplateIsSkipped",
         {{"TaskList.Txt", L({"@t x"})}, {"t.bat", "\xEF\xBB\xBF" + L({"%A here"})}}, "", 0,
         {{"out.bat", L({"x here"})}, {"TaskList.Dat", Dat1}}},
    Case{"Utf16TemplateIsRejected",
         {{"TaskList.Txt", L({"@t x"})}, {"t.bat", std::string("\xFF\xFE%\0A\0\r\0\n\0", 10)}, {"out.bat", Old}},
         L({"ERROR: t.bat is UTF-16 text; save it as ANSI or UTF-8."}), 1, {}},
    Case{"OutputFileThatIsTheTemplateIsRefused",
         {{"TaskList.Txt", L({"@t2 X Y"})}, {"t2.bat", L({"echo %A %B"})}},
         L({"ERROR: Output file t2.bat is the template file."}), 1, {}, {"t2"}},
    Case{"OutputFileThatNamesTheTemplateAnotherWayIsRefused",
         {{"TaskList.Txt", L({"@sub/t2 X"})}, {"sub", "<directory>"}, {"sub/t2.bat", L({"echo %A"})}},
         L({"ERROR: Output file sub/./t2.bat is the template file."}), 1, {}, {"sub/./t2"}},
    Case{"RefusedTemplateWritesNoWarning",
         {{"TaskList.Txt", L({"@t2 X Y Z"})}, {"t2.bat", L({"echo %A %D"})}},
         L({"ERROR: Output file t2.bat is the template file."}), 1, {}, {"t2"}},
    Case{"OutputBesideTheTemplateIsWritten",
         {{"TaskList.Txt", L({"@t2 X Y"})}, {"t2.bat", L({"echo %A %B"})}}, "", 0,
         {{"t3.bat", L({"echo X Y"})}, {"TaskList.Dat", Dat1}}, {"t3"}}),
    CaseName());

// A plain test and not a table case, because it has to be skipped where the file system tells
// T2.bat from t2.bat.
TEST(TemplateFileCase, OutputNameInOtherLetterCaseIsTheTemplateWhereNamesIgnoreCase) {
    if (!ts::NamesIgnoreCase()) GTEST_SKIP() << "names of other letter case are other files";
    // The message shows the name made from the argument, T2.bat, and not the spelling used in the
    // task list.
    RunCase(Case{"OtherCase",
                 {{"TaskList.Txt", L({"@t2 X"})}, {"t2.bat", L({"echo %A"})}},
                 L({"ERROR: Output file T2.bat is the template file."}), 1, {}, {"T2"}});
}

class LongTemplates : public ::testing::TestWithParam<Case> {};
// The limit of 5000 lines applies to the template text alone, as no Exit line has to fit in. A
// block stops at 4999 for that reason.
TEST_P(LongTemplates, FitTheLineStoreOrAreRejected) { RunCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Taskmill, LongTemplates, ::testing::Values(
    Case{"FiveThousandLinesAndADroppedEmptyOne",
         {{"TaskList.Txt", L({"@t x"})}, {"t.bat", Repeat("echo %A\r\n", 5000) + "\r\n"}}, "", 0,
         {{"out.bat", Repeat("echo x\r\n", 5000)}, {"TaskList.Dat", Dat1}}},
    Case{"MoreThanFiveThousandLines",
         {{"TaskList.Txt", L({"@t x"})}, {"t.bat", Repeat("echo %A\r\n", 5001)}, {"out.bat", L({"old"})}},
         L({"ERROR: Template file (t.bat) has more than 5000 lines."}), 1, {}}),
    CaseName());

}  // namespace
}  // namespace tm_test
