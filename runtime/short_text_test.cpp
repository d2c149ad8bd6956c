/*
 * Tries both cutting functions below, at and beyond the limit.
 */
#include "runtime/short_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ShortTextTest, CutKeepsTheFirst255Characters) {
    EXPECT_EQ(rt::Cut(""), "");
    EXPECT_EQ(rt::Cut(std::string(255, 'a')), std::string(255, 'a'));
    EXPECT_EQ(rt::Cut(std::string(255, 'a') + "bcd"), std::string(255, 'a'));
}

TEST(ShortTextTest, AppendCutStopsAt255Characters) {
    std::string text(250, 'a');
    // 250 characters leave room for five, so 56789 is dropped.
    rt::AppendCut(text, "0123456789");
    EXPECT_EQ(text, std::string(250, 'a') + "01234");
    // The text is full now, so nothing is added.
    rt::AppendCut(text, "more");
    EXPECT_EQ(text.size(), 255u);
    std::string small = "ab";
    rt::AppendCut(small, "cd");
    EXPECT_EQ(small, "abcd");
}

}  // namespace
