/*
 * Checks the two ends of the "/force" rule without touching a disk: the message built from plain
 * counts, and the switch word that sets the option.
 */
#include "twinfold/command/deletion_guard.h"

#include <gtest/gtest.h>

#include "twinfold/base/run_options.h"
#include "twinfold/command/switches.h"

namespace {

TEST(GuardMessage, HaltsOnAnEmptySourceOrOnMostOfTheTargetPastTen) {
    // An empty message means the run may go ahead. Both limits are strict: 11 of 21 halts since 22
    // > 21, 11 of 22 passes since 22 > 22 fails, and 10 of 12 passes because 10 is not past ten.
    const struct {
        long source, target, deletions;
        std::string message;
    } cases[] = {
        {0, 1, 1, "Mirror2 found nothing in a/ and would delete the 1 file of b/; /force lets it go ahead."},
        {0, 3, 3, "Mirror2 found nothing in a/ and would delete the 3 files of b/; /force lets it go ahead."},
        {0, 0, 0, ""},
        {0, 3, 0, ""},
        {0, 3, 2, "Mirror2 found nothing in a/ and would delete 2 of the 3 files of b/; /force lets it go ahead."},
        {1, 1, 1, ""},
        {5, 21, 11, "Mirror2 would delete 11 of the 21 files of b/; /force lets it go ahead."},
        {5, 22, 11, ""},
        {5, 12, 10, ""},
        {5, 1000, 501, "Mirror2 would delete 501 of the 1000 files of b/; /force lets it go ahead."},
        {5, 1000, 500, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuardMessage("Mirror2", "a/", "b/", DeletionCount{c.source, c.target, c.deletions}), c.message)
            << c.source << " " << c.target << " " << c.deletions;
}

TEST(ParseSwitch, ForceIsOneWordInEitherCase) {
    for (const char* word : {"/force", "/FORCE", "/Force"}) {
        // The options are shared by the whole process, so without this reset Force would still be
        // set from the word before.
        Options() = RunOptions{};
        EXPECT_TRUE(ParseSwitch(word)) << word;
        EXPECT_TRUE(Options().Force) << word;
    }
    for (const char* word : {"/forced", "/f", "force"}) {
        Options() = RunOptions{};
        EXPECT_FALSE(ParseSwitch(word)) << word;
        EXPECT_FALSE(Options().Force) << word;
    }
}

}  // namespace
