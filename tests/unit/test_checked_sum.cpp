/*
 * Checks that checkedAdd, checkedSub and checkedMul come out false instead of wrapping past the
 * int64 range, and that a CheckedTotal stays failed once it has overflowed, even when later steps
 * would bring it back.
 */
#include "common/checked_sum.h"

#include <gtest/gtest.h>
#include <limits>

using namespace tsumugi;

namespace {
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
} // namespace

TEST(CheckedSum, RefusesWhatWouldWrap) {
    EXPECT_EQ(checkedAdd(kMax - 1, 1), kMax);
    EXPECT_FALSE(checkedAdd(kMax, 1));
    EXPECT_FALSE(checkedSub(kMin, 1));
    EXPECT_EQ(checkedSub(0, kMax), -kMax);
    // 38,760 tickets × 2,147,483,647 each × 600 draws × 200円 wrapped to a negative spend.
    const auto tickets = checkedMul(38760LL * 2147483647LL, 600);
    // The product is about 5.0e16 and still fits, but times 200 it is about 1.0e19, which is above
    // kMax of about 9.22e18.
    ASSERT_TRUE(tickets);
    EXPECT_FALSE(checkedMul(*tickets, 200));
}

TEST(CheckedSum, TotalStaysRefusedOnceItOverflowed) {
    CheckedTotal total;
    total.add(5).addProduct(3, 7);
    EXPECT_EQ(total.value(), 26);
    total.addProduct(kMax, 2);
    EXPECT_FALSE(total.ok());
    total.add(-kMax);
    EXPECT_FALSE(total.value());
}
