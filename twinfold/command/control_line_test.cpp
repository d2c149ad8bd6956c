/*
 * Checks how one control-file line becomes a directory pair in the plan, draws a warning on
 * standard output, or is passed over. The plan is shared and outlives a test, so its pairs are
 * cleared before each use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "twinfold/command/invocation.h"

namespace {

struct LineCase {
    std::string line;
    std::vector<DirPair> pairs;
    std::string output;
};

TEST(ParseControlLine, SplitsAtTheFirstTabOrWarnsOrIgnores) {
    // A std::string, because two string literals cannot be joined with +.
    const std::string nl = "\n";
    // Length decides between silence and a warning: "\ta" has two characters and is ignored, while
    // "\tab" has three and is reported. Texts holding a NUL are given their length, since a plain
    // literal would end there.
    const std::vector<LineCase> cases = {
        {"a\tb", {{"a", "b"}}, ""},
        {"src\\*.c\tdst", {{"src\\*.c", "dst"}}, ""},
        {" a \t b ", {{" a ", " b "}}, ""},              // nothing is trimmed
        {"a\tb\tc", {{"a", "b\tc"}}, ""},                // side 2 keeps the second tab
        {"", {}, ""},                                    // short lines are skipped silently
        {"ab", {}, ""},
        {"\ta", {}, ""},
        {"abc", {}, "WARNING: Could not parse abc" + nl},
        {"\tab", {}, "WARNING: Could not parse \tab" + nl},  // a tab first
        {"ab\t", {}, "WARNING: Could not parse ab\t" + nl},  // a tab last
        {std::string("A\tB\0junk", 8), {{"A", "B"}}, ""},  // a text ends at its first NUL
        {std::string("AB\0\tjunk", 8), {}, ""},
        {std::string(500, 'x') + "\t" + std::string(500, 'y'),
         {{std::string(500, 'x'), std::string(500, 'y')}}, ""},  // lines of any length
    };
    for (const auto& c : cases) {
        Plan().Pairs.clear();
        testing::internal::CaptureStdout();
        ParseControlLine(c.line);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.output) << c.line;
        EXPECT_TRUE(Plan().Pairs == c.pairs) << c.line;
    }
}

TEST(ParseControlLine, AppendsPairsInTheOrderOfTheLines) {
    Plan().Pairs.clear();
    ParseControlLine("a\t1");
    ParseControlLine("b\t2");
    // An assertion that ends the test, so the indexing below never goes past the end.
    ASSERT_EQ(Plan().NPairs(), 2);
    EXPECT_EQ(Plan().Pairs[0].Dir1Str, "a");
    EXPECT_EQ(Plan().Pairs[1].Dir2Str, "2");
}

}  // namespace
