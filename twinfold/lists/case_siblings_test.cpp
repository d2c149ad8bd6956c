/*
 * Checks which entries HasCaseSibling reports: those whose name also occurs in the list in another
 * spelling that the list's name rule takes for the same name. Each row of the table fills a
 * FileList in memory and asks about every entry in turn. Some rows call IndexNames first, so the
 * answer is tested with and without that step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "twinfold/lists/file_list.h"

namespace {

// names and siblings run in parallel and must have the same length, as the test reads both with
// one index.
struct SiblingCase {
    const char* what;
    NameRule rule;
    std::vector<std::string> names;
    std::vector<bool> siblings;  // one for each name
    bool indexedFirst;           // the index built before any lookup, as a worker reading ahead does
};

class CaseSiblings : public ::testing::TestWithParam<SiblingCase> {};

TEST_P(CaseSiblings, EveryEntryOfANameWithTwoSpellingsIsASibling) {
    const SiblingCase& c = GetParam();
    FileList list(4);
    list.Names = c.rule;
    for (const std::string& n : c.names) {
        FileInf f;
        f.Name = n;
        list.Files.push_back(f);
    }
    if (c.indexedFirst) list.IndexNames();
    for (std::size_t i = 0; i < c.names.size(); ++i)
        EXPECT_EQ(list.HasCaseSibling(static_cast<int>(i)), c.siblings[i]) << c.what << ": " << c.names[i];
}

// A repeat alone makes no sibling: {"x", "x"} expects false twice, but {"x", "X", "X"} expects
// true for all three, the repeated "X" included.
const SiblingCase kSiblingCases[] = {
    {"one spelling each", NameRule::IgnoreCase, {"a.txt", "b.txt"}, {false, false}, false},
    {"two spellings", NameRule::IgnoreCase, {"a.txt", "A.TXT", "b.txt"}, {true, true, false}, false},
    {"a repeat of the first before another spelling", NameRule::IgnoreCase,
     {"a.txt", "a.txt", "A.txt", "b"}, {true, true, true, false}, false},
    {"a repeat of the first, index built first", NameRule::IgnoreCase,
     {"a.txt", "a.txt", "A.txt"}, {true, true, true}, true},
    {"a repeat of the second spelling", NameRule::IgnoreCase, {"x", "X", "X"}, {true, true, true}, true},
    {"repeats of one spelling only", NameRule::IgnoreCase, {"x", "x"}, {false, false}, false},
    {"exact names keep case apart", NameRule::Exact, {"a.txt", "A.TXT", "a.txt"}, {false, false, false}, true},
};

INSTANTIATE_TEST_SUITE_P(Names, CaseSiblings, ::testing::ValuesIn(kSiblingCases));

}  // namespace
