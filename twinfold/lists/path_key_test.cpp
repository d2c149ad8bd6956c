/*
 * Pins the text of path keys: a run of separators becomes one slash, a trailing one goes except in
 * the root, and a backslash counts only where the platform treats it as a separator.
 */
#include "twinfold/lists/path_key.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/conditions.h"
#include "twinfold/lists/name_key.h"
#include "twinfold/lists/pair_names.h"

namespace {

class PathKeyTest : public ::testing::Test {
protected:
    // Exact keeps PathKey from folding case, so the expected keys hold letter for letter on
    // Windows too.
    PathKeyTest() { UsePairNames(NameRule::Exact); }
    ~PathKeyTest() override { UsePairNames(NativeNameRule()); }
};

// Two spellings of one place give one key; a separator never joins two names.
TEST_F(PathKeyTest, SeparatorsAreOneSlashAndNoneTrails) {
    const struct {
        const char* path;
        const char* key;
    } cases[] = {{"", ""},
                 {"/", "/"},
                 {"//", "/"},
                 {"a", "a"},
                 {"a/", "a"},
                 {"/a//b///c/", "/a/b/c"},
                 {"src/Mail 9/x.txt", "src/Mail 9/x.txt"},
                 {"dir//name", "dir/name"}};
    for (const auto& c : cases) EXPECT_EQ(PathKey(c.path), c.key) << '"' << c.path << '"';
}

TEST_F(PathKeyTest, ABackslashSeparatesWhereTheSystemSaysSo) {
    const std::string key = PathKey("a\\\\b\\c\\");
    if (ts::BackslashSeparatesPaths())
        EXPECT_EQ(key, "a/b/c");
    else
        EXPECT_EQ(key, "a\\\\b\\c\\");
    // Where both characters separate, the mixed run becomes one slash; elsewhere the backslash
    // stays in the first name.
    EXPECT_EQ(PathKey("a\\/b"), ts::BackslashSeparatesPaths() ? "a/b" : "a\\/b");
}

}  // namespace
