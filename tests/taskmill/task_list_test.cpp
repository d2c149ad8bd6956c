// One run of Taskmill per case: the counter, the four task kinds, separator
// lines and the line rules of the task list.
#include <gtest/gtest.h>

#include "tests/taskmill/taskmill_case.h"

namespace tm_test {
namespace {

// A stored counter of 3 exhausts this list, and 0 to 2 each leave a task to perform.
const std::string ThreeTasks = L({"echo one", "echo two", "echo three"});
// Long enough that differently parsed counters show up as different tasks: +%101 is 5 and must
// give echo 6, while 2, Ctrl-Z, 5 must give echo 3. Had that last one been read as 25, the run
// would end with exit code 1 instead.
const std::string SevenTasks =
    L({"echo 1", "echo 2", "echo 3", "echo 4", "echo 5", "echo 6", "echo 7"});
// Carries its own line break, so it can be appended directly to text built with Repeat.
const std::string Exit = "Exit\r\n";
// Expected when the first word of the counter file is no number at all: abc, 2x, the 301-character
// word, or 2147483648, which is one more than a signed 32-bit integer holds. A number that can be
// read but lies outside the range gets a different message, which quotes it.
const std::string NotANumber = L({"ERROR: Task counter in TaskList.Dat file is not a number."});

// The counter file holds the number of the last task handed out. A run adds one, writes that
// task's batch text and stores the new number, so a stored 3 performs task 4 and leaves 4. Each
// row gives the files before the run, the expected output and exit code, and the files the run
// should write. Rows with an empty last list are runs that must leave the counter and the old
// batch file as they were.
class Counter : public ::testing::TestWithParam<Case> {};
// gtest requires the names that CaseName() yields to be unique within a suite and made of letters,
// digits and underscores, so a new row needs a name of that kind.
TEST_P(Counter, PicksTheTaskAfterTheStoredNumber) { RunCase(GetParam()); }

// The upper limit is 32766 because the number stored next is one higher, and 32767 is the largest
// signed 16-bit value. In 16 bits 65536 would become 0 and 65537 would become 1, silently
// repeating early tasks, so those rows expect a refusal that quotes the number as written, even
// $10001. Literals such as "\x1a" "5" are split because a hex escape would otherwise swallow the
// digit after it. UTF-16 rows pass a length, since the text contains zero bytes. In runtime errors
// the exit code equals the error number.
INSTANTIATE_TEST_SUITE_P(Taskmill, Counter, ::testing::Values(
    Case{"MissingCounterPerformsTaskOne",
         {{"TaskList.Txt", ThreeTasks}}, "", 0,
         {{"out.bat", L({"echo one", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"StoredThreePerformsTaskFour",
         {{"TaskList.Txt", ThreeTasks + L({"echo four"})}, {"TaskList.Dat", L({"3"})}}, "", 0,
         {{"out.bat", L({"echo four", "Exit"})}, {"TaskList.Dat", L({"4"})}}},
    Case{"NumberAfterBlanksAndLineEnds",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", "\r\n \t\r\n  1 more text\r\n9\r\n"}}, "", 0,
         {{"out.bat", L({"echo two", "Exit"})}, {"TaskList.Dat", L({"2"})}}},
    Case{"HexadecimalCounter",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", "$2"}}, "", 0,
         {{"out.bat", L({"echo three", "Exit"})}, {"TaskList.Dat", L({"3"})}}},
    Case{"CounterBeyondSixteenBitsIsRefusedNotWrapped",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", L({"65537"})}, {"out.bat", "old\r\n"}},
         L({"ERROR: Task counter 65537 in TaskList.Dat file is outside 0 to 32766."}), 1, {}},
    Case{"EmptyCounterCountsAsZero",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", ""}}, "", 0,
         {{"out.bat", L({"echo one", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"CounterOfBlanksAndLineEndsCountsAsZero",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", " \t\r\n\r\n  "}}, "", 0,
         {{"out.bat", L({"echo one", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"CounterOfOnlyAByteOrderMarkCountsAsZero",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", "\xEF\xBB\xBF"}}, "", 0,
         {{"out.bat", L({"echo one", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"NumberEndsAtACtrlZ",
         {{"TaskList.Txt", SevenTasks}, {"TaskList.Dat", "6\x1a"}}, "", 0,
         {{"out.bat", L({"echo 7", "Exit"})}, {"TaskList.Dat", L({"7"})}}},
    Case{"NumberEndsAtACtrlZBeforeMoreDigits",
         {{"TaskList.Txt", SevenTasks}, {"TaskList.Dat", "2\x1a" "5\r\n"}}, "", 0,
         {{"out.bat", L({"echo 3", "Exit"})}, {"TaskList.Dat", L({"3"})}}},
    Case{"CtrlZBeforeTheNumberEndsTheFile",
         {{"TaskList.Txt", SevenTasks}, {"TaskList.Dat", "  \x1a" "5\r\n"}}, "", 0,
         {{"out.bat", L({"echo 1", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"ThreeHundredBlanksBeforeTheNumber",
         {{"TaskList.Txt", SevenTasks}, {"TaskList.Dat", Repeat(" ", 300) + "3\r\n"}}, "", 0,
         {{"out.bat", L({"echo 4", "Exit"})}, {"TaskList.Dat", L({"4"})}}},
    Case{"ThreeHundredLineEndsAndTabsBeforeTheNumber",
         {{"TaskList.Txt", SevenTasks}, {"TaskList.Dat", Repeat("\t\r\n", 300) + "3"}}, "", 0,
         {{"out.bat", L({"echo 4", "Exit"})}, {"TaskList.Dat", L({"4"})}}},
    Case{"ByteOrderMarkBeforeTheNumber",
         {{"TaskList.Txt", SevenTasks}, {"TaskList.Dat", "\xEF\xBB\xBF" "3\r\n"}}, "", 0,
         {{"out.bat", L({"echo 4", "Exit"})}, {"TaskList.Dat", L({"4"})}}},
    Case{"BaseTwoAndSignedCounters",
         {{"TaskList.Txt", SevenTasks}, {"TaskList.Dat", "+%101"}}, "", 0,
         {{"out.bat", L({"echo 6", "Exit"})}, {"TaskList.Dat", L({"6"})}}},
    Case{"TextCounterIsRejected",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", L({"abc"})}, {"out.bat", "old\r\n"}},
         NotANumber, 1, {}},
    Case{"NumberFollowedByLettersIsRejected",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", L({"2x"})}}, NotANumber, 1, {}},
    Case{"TooLargeDecimalIsRejected",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", L({"2147483648"})}}, NotANumber, 1, {}},
    Case{"WordLongerThanATextIsRejected",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", Repeat("0", 300) + "1"}}, NotANumber, 1, {}},
    Case{"Utf16CounterWithoutAMarkIsRejected",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", std::string("3\0\r\0\n\0", 6)}}, NotANumber, 1, {}},
    Case{"Utf16CounterIsRejected",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", std::string("\xFF\xFE" "3\0\r\0\n\0", 8)},
          {"out.bat", "old\r\n"}},
         L({"ERROR: TaskList.Dat is UTF-16 text; save it as ANSI or UTF-8."}), 1, {}},
    Case{"CounterThatIsADirectoryIsARuntimeError",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", "<directory>"}, {"out.bat", "old\r\n"}},
         L({"Runtime error 5 at 0x........"}), 5, {}},
    Case{"NegativeCounterIsRejected",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", L({"-1"})}, {"out.bat", "old\r\n"}},
         L({"ERROR: Task counter -1 in TaskList.Dat file is outside 0 to 32766."}), 1, {}},
    Case{"CounterWithoutRoomForTheNextTaskIsRejected",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", L({"32767"})}},
         L({"ERROR: Task counter 32767 in TaskList.Dat file is outside 0 to 32766."}), 1, {}},
    // Values that 16 bits would turn into an allowed counter, named as written.
    Case{"CounterThatWrapsToZeroIsRejected",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", L({"65536"})}, {"out.bat", "old\r\n"}},
         L({"ERROR: Task counter 65536 in TaskList.Dat file is outside 0 to 32766."}), 1, {}},
    Case{"CounterThatWrapsToNegativeIsNamedAsWritten",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", L({"32768"})}},
         L({"ERROR: Task counter 32768 in TaskList.Dat file is outside 0 to 32766."}), 1, {}},
    Case{"HexadecimalCounterOutsideTheRangeIsNamedAsWritten",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", L({"$10001"})}},
         L({"ERROR: Task counter $10001 in TaskList.Dat file is outside 0 to 32766."}), 1, {}},
    Case{"ExhaustedListEndsWithOneAndKeepsTheCounter",
         {{"TaskList.Txt", ThreeTasks}, {"TaskList.Dat", L({"3"})}, {"out.bat", "old\r\n"}}, "", 1, {}},
    Case{"MissingTaskListEndsWithOne",
         {{"TaskList.Dat", L({"2"})}}, "", 1, {}},
    Case{"TaskListThatIsADirectoryIsARuntimeError",
         {{"TaskList.Txt", "<directory>"}, {"TaskList.Dat", L({"2"})}}, L({"Runtime error 5 at 0x........"}), 5,
         {{"TaskList.Lck", ""}}}),
    CaseName());

// The first word of a task's head line decides its kind, after leading spaces are dropped. A
// number makes it a block of that many following lines, copied unchanged; a word like 12a is no
// number, so the line is itself the command. Both kinds get a closing Exit line.
class TaskKinds : public ::testing::TestWithParam<Case> {};
// The whole batch file is compared, so a lost leading space inside a block or a missing Exit line
// fails the row.
TEST_P(TaskKinds, WriteTheirBatchText) { RunCase(GetParam()); }

// Counts accept a sign, $ for base 16 and % for base 2: $0A takes ten lines. The limit of 4999
// leaves room for the Exit line, 5000 lines in all. A count is read as a signed 16-bit value, so
// $FFFF is reported as -1. Passed-over blocks are checked too, because their counts locate the
// next task. At the end of the list a count of 1 yields one empty line, but 2 is an error, as is 3
// followed by only two lines.
INSTANTIATE_TEST_SUITE_P(Taskmill, TaskKinds, ::testing::Values(
    Case{"SingleLineLosesItsLeadingSpaces",
         {{"TaskList.Txt", L({"  copy a b", "echo next"})}}, "", 0,
         {{"out.bat", L({"copy a b", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"SingleLineKeepsALeadingTab",
         {{"TaskList.Txt", L({" \tcopy a b"})}}, "", 0,
         {{"out.bat", L({"\tcopy a b", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"BlockLinesAreTakenUnchanged",
         {{"TaskList.Txt", L({"2 rest ignored", "echo a", "  echo b", "echo after"})}}, "", 0,
         {{"out.bat", L({"echo a", "  echo b", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"TaskAfterABlockBeginsAfterItsLines",
         {{"TaskList.Txt", L({"2", "echo a", "  echo b", "echo after"})}, {"TaskList.Dat", L({"1"})}}, "", 0,
         {{"out.bat", L({"echo after", "Exit"})}, {"TaskList.Dat", L({"2"})}}},
    Case{"BlockTakesTemplateSeparatorAndBlankLinesAsText",
         {{"TaskList.Txt", L({"  +4", "@tpl a", "=====", "", "   "})}}, "", 0,
         {{"out.bat", L({"@tpl a", "=====", "", "   ", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"BlockOfZeroLinesIsExitAlone",
         {{"TaskList.Txt", L({"0", "echo next"})}}, "", 0,
         {{"out.bat", L({"Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"BaseTwoCount",
         {{"TaskList.Txt", L({"%1", "echo a", "echo b"})}}, "", 0,
         {{"out.bat", L({"echo a", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"HexadecimalCount",
         {{"TaskList.Txt", "$0A\r\n" + Repeat("echo x\r\n", 10) + "echo after\r\n"}}, "", 0,
         {{"out.bat", Repeat("echo x\r\n", 10) + Exit}, {"TaskList.Dat", L({"1"})}}},
    Case{"WordWithADigitAndLettersIsASingleLine",
         {{"TaskList.Txt", L({"12a b", "x"})}}, "", 0,
         {{"out.bat", L({"12a b", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"BlockOfOneAtTheEndIsOneEmptyLine",
         {{"TaskList.Txt", L({"1"})}}, "", 0,
         {{"out.bat", L({"", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"BlockOfTwoAtTheEndIsTooShort",
         {{"TaskList.Txt", L({"echo one", "2"})}, {"TaskList.Dat", L({"1"})}, {"out.bat", "old\r\n"}},
         L({"ERROR: Not enough lines for last task in TaskList.Txt file."}), 1, {}},
    Case{"BlockMissingLinesIsTooShort",
         {{"TaskList.Txt", L({"3", "echo a", "echo b"})}},
         L({"ERROR: Not enough lines for last task in TaskList.Txt file."}), 1, {}},
    Case{"BlockWhoseLastLineHasNoLineBreak",
         {{"TaskList.Txt", "2\r\necho a\r\necho b"}}, "", 0,
         {{"out.bat", L({"echo a", "echo b", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"LargestBlockFitsWithItsExitLine",
         {{"TaskList.Txt", "4999\r\n" + Repeat("echo x\r\n", 4999)}}, "", 0,
         {{"out.bat", Repeat("echo x\r\n", 4999) + Exit}, {"TaskList.Dat", L({"1"})}}},
    Case{"BlockCountAboveTheLineStoreIsRejected",
         {{"TaskList.Txt", "5000\r\n" + Repeat("echo x\r\n", 5000)}},
         L({"ERROR: Line count 5000 in TaskList.Txt file is outside 0 to 4999."}), 1, {}},
    Case{"NegativeBlockCountIsRejected",
         {{"TaskList.Txt", L({"-1", "echo a"})}},
         L({"ERROR: Line count -1 in TaskList.Txt file is outside 0 to 4999."}), 1, {}},
    Case{"BadBlockInAPassedOverTaskStopsTheRun",
         {{"TaskList.Txt", L({"$FFFF", "echo a"})}, {"TaskList.Dat", L({"1"})}},
         L({"ERROR: Line count -1 in TaskList.Txt file is outside 0 to 4999."}), 1, {}}),
    CaseName());

// A line of five or more equal signs, dashes or at signs, or a blank line between tasks, counts as
// a task of its own that does nothing. The run still succeeds with exit code 0, so a calling loop
// goes on to the next task.
class Spacers : public ::testing::TestWithParam<Case> {};
// Emptying the batch file matters to a loop that runs it after each call: text left from the
// previous task would be performed a second time.
TEST_P(Spacers, AdvanceTheCounterAndWriteAnEmptyOutputFile) { RunCase(GetParam()); }

// Stands for the previous task's batch text; a run that only skipped the separator would leave it
// in place and fail the row.
const std::string Old = "old\r\n";

// The @@@@@ row shows that the separator test comes before the template test. The blank-line rows
// store 1 so that the run meets line two, and they need a task after it, since a blank line at the
// end of the list is no task. The last row starts without out.bat and expects it to be created
// empty.
INSTANTIATE_TEST_SUITE_P(Taskmill, Spacers, ::testing::Values(
    Case{"EqualSignsSeparator",
         {{"TaskList.Txt", L({"=====", "x"})}, {"out.bat", Old}}, "", 0, {{"out.bat", ""}, {"TaskList.Dat", L({"1"})}}},
    Case{"LongIndentedSeparator",
         {{"TaskList.Txt", L({"   ----------", "x"})}, {"out.bat", Old}}, "", 0, {{"out.bat", ""}, {"TaskList.Dat", L({"1"})}}},
    Case{"AtSignSeparatorIsNoTemplate",
         {{"TaskList.Txt", L({"@@@@@", "x"})}, {"out.bat", Old}}, "", 0, {{"out.bat", ""}, {"TaskList.Dat", L({"1"})}}},
    Case{"BlankLineInTheMiddle",
         {{"TaskList.Txt", L({"echo one", "", "echo three"})}, {"TaskList.Dat", L({"1"})}, {"out.bat", Old}},
         "", 0, {{"out.bat", ""}, {"TaskList.Dat", L({"2"})}}},
    Case{"LineOfSpacesInTheMiddle",
         {{"TaskList.Txt", L({"echo one", "    ", "echo three"})}, {"TaskList.Dat", L({"1"})}, {"out.bat", Old}},
         "", 0, {{"out.bat", ""}, {"TaskList.Dat", L({"2"})}}},
    Case{"MissingOutputFileIsCreatedEmpty",
         {{"TaskList.Txt", L({"=====", "x"})}}, "", 0, {{"out.bat", ""}, {"TaskList.Dat", L({"1"})}}}),
    CaseName());

// Near misses of the separator rule: too few characters, a repeated letter, mixed characters, or a
// space after the run. Reading one of them as a separator would leave out.bat empty. 00002 is a
// valid number, so that row expects a block of two lines.
class NotSeparators : public ::testing::TestWithParam<Case> {};
TEST_P(NotSeparators, AreSingleLineTasks) { RunCase(GetParam()); }

// The row with the trailing space expects that space in the batch file as well: only leading
// spaces are removed from a single-line task.
INSTANTIATE_TEST_SUITE_P(Taskmill, NotSeparators, ::testing::Values(
    Case{"FourEqualSigns",
         {{"TaskList.Txt", L({"===="})}}, "", 0, {{"out.bat", L({"====", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"FiveCapitalLetters",
         {{"TaskList.Txt", L({"AAAAA"})}}, "", 0, {{"out.bat", L({"AAAAA", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"FiveDigitsAreABlockCount",
         {{"TaskList.Txt", L({"00002", "a", "b"})}}, "", 0,
         {{"out.bat", L({"a", "b", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"EqualSignsAndATrailingSpace",
         {{"TaskList.Txt", L({"===== "})}}, "", 0, {{"out.bat", L({"===== ", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"MixedCharacters",
         {{"TaskList.Txt", L({"==-=="})}}, "", 0, {{"out.bat", L({"==-==", "Exit"})}, {"TaskList.Dat", L({"1"})}}}),
    CaseName());

// Text as UTF-16, little-endian or big-endian, for ASCII text.
std::string Utf16(const std::string& ascii, bool bigEndian) {
    // The byte order mark comes first, FF FE for little-endian and FE FF for big-endian.
    std::string text = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // An ASCII character needs only a zero byte beside it: e becomes 65 00 or, big-endian, 00 65.
    // Characters outside ASCII would come out wrong. The braces build a string from two
    // characters, which keeps the zero byte that a plain "\0" literal would lose.
    for (char c : ascii) text += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return text;
}

// Both byte orders give this one message. It names the task list; the counter file has its own
// version of it in the Counter rows.
const std::string Utf16ListError = L({"ERROR: TaskList.Txt is UTF-16 text; save it as ANSI or UTF-8."});

// A UTF-8 mark has to be gone before the head line is classified. With the three bytes still in
// front, 2 would be no number and @t no template task, and both would be written out as commands.
class Encodings : public ::testing::TestWithParam<Case> {};
TEST_P(Encodings, AreReadAsUtf8OrRejected) { RunCase(GetParam()); }

// The second row passes over the marked block, so its count must be read correctly there too: one
// head line and two block lines lead to echo c. Template output has no Exit line, unlike the other
// kinds. The accented letter must come through as the same two bytes, C3 A9, with no mark in the
// batch file.
INSTANTIATE_TEST_SUITE_P(Taskmill, Encodings, ::testing::Values(
    Case{"Utf8MarkBeforeABlockCount",
         {{"TaskList.Txt", "\xEF\xBB\xBF" + L({"2", "echo a", "echo b", "echo c"})}}, "", 0,
         {{"out.bat", L({"echo a", "echo b", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"TaskAfterAUtf8MarkedBlock",
         {{"TaskList.Txt", "\xEF\xBB\xBF" + L({"2", "echo a", "echo b", "echo c"})}, {"TaskList.Dat", L({"1"})}},
         "", 0, {{"out.bat", L({"echo c", "Exit"})}, {"TaskList.Dat", L({"2"})}}},
    Case{"Utf8MarkBeforeATemplateTask",
         {{"TaskList.Txt", "\xEF\xBB\xBF" + L({"@t x"})}, {"t.bat", L({"echo %A"})}}, "", 0,
         {{"out.bat", L({"echo x"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"Utf8TextIsKeptAsItIs",
         {{"TaskList.Txt", "\xEF\xBB\xBF" + L({"echo caf\xC3\xA9"})}}, "", 0,
         {{"out.bat", L({"echo caf\xC3\xA9", "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"Utf16LittleEndianListIsRejected",
         {{"TaskList.Txt", Utf16(L({"echo one"}), false)}, {"out.bat", "old\r\n"}}, Utf16ListError, 1, {}},
    Case{"Utf16BigEndianListIsRejected",
         {{"TaskList.Txt", Utf16(L({"echo one"}), true)}, {"TaskList.Dat", L({"1"})}}, Utf16ListError, 1, {}}),
    CaseName());

// 250 + 5 + 45 = 300 characters, so a cut at 255 falls exactly after "echo ". The 45 letters
// beyond it would show up as a task of their own if the rest of the line were read as a new one.
const std::string Long300 = Repeat("x", 250) + "echo " + Repeat("y", 45);

// These rows fix where a line ends and where the list ends, which decides the number of every
// later task.
class ListLines : public ::testing::TestWithParam<Case> {};
// Rows with a stored counter check the counting of lines that are passed over, not just the text
// of the line that is written.
TEST_P(ListLines, FollowTheTextFileRules) { RunCase(GetParam()); }

// CR, LF and CR LF each end a line, and the last line needs none of them. Ctrl-Z ends the list
// only at the start of a line; within a line it is kept as text, whereas in the counter file it
// ends the number wherever it stands. "\x1a" "echo two" is split because e and c are hex digits
// and would join the escape.
INSTANTIATE_TEST_SUITE_P(Taskmill, ListLines, ::testing::Values(
    Case{"LongHeadLineIsCutTo255",
         {{"TaskList.Txt", L({Long300, "echo two"})}}, "", 0,
         {{"out.bat", L({Long300.substr(0, 255), "Exit"})}, {"TaskList.Dat", L({"1"})}}},
    Case{"RestOfALongLineIsNoTask",
         {{"TaskList.Txt", L({Long300, "echo two"})}, {"TaskList.Dat", L({"1"})}}, "", 0,
         {{"out.bat", L({"echo two", "Exit"})}, {"TaskList.Dat", L({"2"})}}},
    Case{"BlankLineAtTheEndIsNoTask",
         {{"TaskList.Txt", L({"echo one", ""})}, {"TaskList.Dat", L({"1"})}}, "", 1, {}},
    Case{"LastLineWithoutLineBreak",
         {{"TaskList.Txt", "echo one\r\necho two"}, {"TaskList.Dat", L({"1"})}}, "", 0,
         {{"out.bat", L({"echo two", "Exit"})}, {"TaskList.Dat", L({"2"})}}},
    Case{"CarriageReturnAndLineFeedEndLinesAlone",
         {{"TaskList.Txt", "echo one\recho two\necho three"}, {"TaskList.Dat", L({"2"})}}, "", 0,
         {{"out.bat", L({"echo three", "Exit"})}, {"TaskList.Dat", L({"3"})}}},
    Case{"CtrlZAtALineStartEndsTheList",
         {{"TaskList.Txt", "echo one\r\n\x1a" "echo two\r\n"}, {"TaskList.Dat", L({"1"})}}, "", 1, {}},
    Case{"CtrlZInsideALineIsText",
         {{"TaskList.Txt", "echo o\x1ane\r\n"}}, "", 0,
         {{"out.bat", L({"echo o\x1ane", "Exit"})}, {"TaskList.Dat", L({"1"})}}}),
    CaseName());

// The last field of a Case holds the program's arguments. Rows that omit it expect out.bat, so the
// explicit {} in the first row is needed to run without an argument; there the name is empty and
// the file is just .bat.
class OutputName : public ::testing::TestWithParam<Case> {};
TEST_P(OutputName, IsTheFirstArgumentWithBat) { RunCase(GetParam()); }

// The old file in the last row is 20 x 13 = 260 bytes, far longer than the 16 bytes that replace
// it, so overwriting without truncating would leave a tail and fail. An argument with a space must
// stay one name, giving "my out.bat".
INSTANTIATE_TEST_SUITE_P(Taskmill, OutputName, ::testing::Values(
    Case{"NoArgumentGivesDotBat",
         {{"TaskList.Txt", L({"echo one"})}}, "", 0,
         {{".bat", L({"echo one", "Exit"})}, {"TaskList.Dat", L({"1"})}}, {}},
    Case{"FurtherArgumentsAreIgnored",
         {{"TaskList.Txt", L({"echo one"})}}, "", 0,
         {{"step.bat", L({"echo one", "Exit"})}, {"TaskList.Dat", L({"1"})}}, {"step", "other"}},
    Case{"ArgumentWithASpace",
         {{"TaskList.Txt", L({"echo one"})}}, "", 0,
         {{"my out.bat", L({"echo one", "Exit"})}, {"TaskList.Dat", L({"1"})}}, {"my out"}},
    Case{"OldOutputIsReplaced",
         {{"TaskList.Txt", L({"echo one"})}, {"out.bat", Repeat("old old old\r\n", 20)}}, "", 0,
         {{"out.bat", L({"echo one", "Exit"})}, {"TaskList.Dat", L({"1"})}}}),
    CaseName());

}  // namespace
}  // namespace tm_test
