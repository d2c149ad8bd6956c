/*
 * Checks the splitting rule with a table of whole command lines and the arguments each must give.
 * SplitCommandLine is tested on its own, so those cases run on any platform. ProgramArguments is
 * tested only where the argument vector is used, because on Windows it reads the test process's
 * own command line.
 */
#include "runtime/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/conditions.h"

namespace {

// The line includes the program name, and args leaves it out.
struct SplitCase {
    const char* name;
    std::string line;
    std::vector<std::string> args;
};

// Needs no state: each row of the table becomes one test, so a failing row does not stop the
// others.
class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, GivesTheArguments) {
    // The line is printed on a mismatch, since the arguments alone do not show how it was quoted.
    EXPECT_EQ(rt::SplitCommandLine(GetParam().line), GetParam().args) << GetParam().line;
}

// Codes 1 to 32 in order, 32 being the space. Code 0 is left out because it does not separate.
std::string AllSeparators() {
    std::string s;
    for (int c = 1; c <= 32; ++c) s += static_cast<char>(c);
    return s;
}

// Backslashes and quotes are escaped for C++. In the row with the line p "a""b c", the first quote
// opens a stretch, the doubled one is dropped and leaves it open, and the last closes it, so the
// space stays: ab c. A lone quote at the end opens a stretch with nothing in it and still gives an
// empty argument.
const SplitCase kSplitCases[] = {
    {"EmptyLine", "", {}},
    {"ProgramNameOnly", "HOPTO", {}},
    {"ProgramNameIsSkipped", "HOPTO c:\\temp", {"c:\\temp"}},
    {"QuotedProgramNameIsSkipped", "\"C:\\Program Files\\HOPTO.EXE\" x", {"x"}},
    {"SingleQuotedProgramNameIsSkipped", "'my prog' x", {"x"}},
    {"LeadingSeparatorsAreSkipped", "  \t HOPTO a", {"a"}},
    {"RunsOfSeparatorsCountAsOne", "p a  \t b", {"a", "b"}},
    {"TrailingSeparatorsGiveNoArgument", "p a   ", {"a"}},
    {"EveryCodeFrom1To32Separates", "p" + AllSeparators() + "a" + AllSeparators() + "b", {"a", "b"}},
    {"Code33IsOrdinary", "p a!b", {"a!b"}},
    {"HighBytesAreOrdinary", "p \xE9\xA0", {"\xE9\xA0"}},
    {"DoubleQuotesKeepSpaces", "p \"d:\\My Files\\x\"", {"d:\\My Files\\x"}},
    {"SingleQuotesKeepSpaces", "p 'd:\\My Files'", {"d:\\My Files"}},
    {"UnquotedSpaceMakesTwoArguments", "p D:\\My Files", {"D:\\My", "Files"}},
    {"SingleQuoteInsideDoubleIsOrdinary", "p \"it's here\"", {"it's here"}},
    {"DoubleQuoteInsideSingleIsOrdinary", "p 'say \"hi\"'", {"say \"hi\""}},
    {"QuotesInTheMiddleOfAWord", "p ab\"c d\"ef", {"abc def"}},
    {"QuotedStretchesJoinWords", "p \"a b\"'c d'", {"a bc d"}},
    {"PairOfDoubleQuotesIsAnEmptyArgument", "p \"\"", {""}},
    {"PairOfSingleQuotesIsAnEmptyArgument", "p ''", {""}},
    {"EmptyArgumentsAmongOthers", "p a \"\" b", {"a", "", "b"}},
    {"DoubledQuoteOutsideAStretchIsDropped", "p a\"\"b", {"ab"}},
    {"DoubledQuoteInsideAStretchIsDroppedAndKeepsItOpen", "p \"a\"\"b c\"", {"ab c"}},
    {"DoubledSingleQuotesInsideDoubleStretchStay", "p \"a''b\"", {"a''b"}},
    {"UnclosedStretchRunsToTheEnd", "p \"a b", {"a b"}},
    {"LoneQuoteGivesAnEmptyArgument", "p \"", {""}},
    {"SeparatorCharactersInsideAStretchBelong", "p \"a\tb\"", {"a\tb"}},
    {"LongArgumentsStayWhole", "p " + std::string(40000, 'x') + " y", {std::string(40000, 'x'), "y"}},
};

// The row's name becomes part of the test's name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rule, SplitCommandLineTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramArgumentsTest, ArgumentVectorIsTakenAsGivenAndWhole) {
    // Windows splits the process's own raw command line instead.
    if (ts::IsWindowsBuild()) GTEST_SKIP();
    std::string longArg(300, 'a');
    // Arrays and not literals, because the vector holds pointers to char that is not const.
    char prog[] = "prog";
    char spaced[] = "two words";
    std::vector<char*> argv = {prog, spaced, longArg.data()};
    // The count of 3 includes the program name, which must be missing from the result. The vector
    // has no closing null pointer, so the count alone marks its end.
    const auto args = rt::ProgramArguments(3, argv.data());
    EXPECT_EQ(args, (std::vector<std::string>{"two words", std::string(300, 'a')}));
}

}  // namespace
