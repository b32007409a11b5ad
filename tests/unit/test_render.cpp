/*
 * Checks the text renderPatterns makes from ticket lists: numbered lines, bracketed values, CRLF
 * endings, and fields that widen when needed.
 */
#include "patterns/render.h"

#include <gtest/gtest.h>

namespace tsumugi {
namespace {

TEST(Render, LinesNumberedFromOneWithCrLf) {
    const PatternList list = {Pattern(1, 5, 12, 23, 34, 43), Pattern(43, 2, 30, 9, 10, 11)};
    EXPECT_EQ(renderPatterns(list), "00001:  [01] [05] [12] [23] [34] [43] \r\n"
                                    "00002:  [43] [02] [30] [09] [10] [11] \r\n");
}

TEST(Render, EmptyListIsEmptyText) {
    EXPECT_EQ(renderPatterns({}), "");
}

TEST(Render, WideValuesPrintedInFull) {
    // Template leftovers can be any int; printf widens the field rather than cutting it.
    const PatternList list = {Pattern(100, -5, 0, 7, 12345, -2147483647 - 1)};
    EXPECT_EQ(renderPatterns(list), "00001:  [100] [-5] [00] [07] [12345] [-2147483648] \r\n");

    const PatternList many(100000, Pattern(1, 2, 3, 4, 5, 6));
    const std::string text = renderPatterns(many);
    const std::string last = "100000:  [01] [02] [03] [04] [05] [06] \r\n";
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
    EXPECT_EQ(text.substr(99998 * 40, 40), "99999:  [01] [02] [03] [04] [05] [06] \r\n");
}

} // namespace
} // namespace tsumugi
