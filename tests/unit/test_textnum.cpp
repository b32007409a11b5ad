/*
 * Pins the number-parsing rules. Leading whitespace is skipped, an optional sign is read, and
 * digits are taken up to the first non-digit; empty or non-numeric text gives zero. The integer
 * forms saturate at the 32-bit or 64-bit limits instead of wrapping. All of them read only the
 * characters inside the string_view they are given.
 */
#include "common/textnum.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace tsumugi;

namespace {

struct IntCase {
    std::string text;
    std::int64_t value;
};

} // namespace

TEST(TextNum, AtoiRule) {
    // "- 5" and "+-5" give 0 because a sign must be followed at once by a digit. "1,000" stops at
    // the comma and gives 1.
    const std::vector<IntCase> cases = {
        {"", 0},
        {"abc", 0},
        {"42", 42},
        {"  \t\n42abc", 42},
        {"-17", -17},
        {"+5", 5},
        {"- 5", 0},
        {"+-5", 0},
        {"007", 7},
        {"1,000", 1},
        {"１２", 0}, // full-width digits are not digits
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::numeric_limits<std::int32_t>::max()},
        {"99999999999999999999999", std::numeric_limits<std::int32_t>::max()},
        {"-99999999999999999999999", std::numeric_limits<std::int32_t>::min()},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(atoiRule(c.text), c.value) << "\"" << c.text << "\"";
}

TEST(TextNum, Atoi64RuleSaturates) {
    const std::vector<IntCase> cases = {
        {"200000000000", 200000000000LL},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"-9223372036854775809", std::numeric_limits<std::int64_t>::min()},
        {"123456789012345678901234567890x", std::numeric_limits<std::int64_t>::max()},
        {" -12x", -12},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(atoi64Rule(c.text), c.value) << "\"" << c.text << "\"";
}

TEST(TextNum, AtofRule) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"", 0.0},      {"abc", 0.0}, {"3.5kg", 3.5},    {"  -1e3x", -1000.0}, {".5", 0.5},
        {"1,000", 1.0}, {"+2.", 2.0}, {"12.75%", 12.75}, {"-", 0.0},           {"1e", 1.0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(atofRule(text), value) << "\"" << text << "\"";
    // A view that is not terminated where it ends.
    const std::string longer = "12345";
    // The view ends after "12" though the buffer goes on, so reading past the view would show up
    // as 12345.
    EXPECT_DOUBLE_EQ(atofRule(std::string_view(longer).substr(0, 2)), 12.0);
    EXPECT_EQ(atoiRule(std::string_view(longer).substr(1, 2)), 23);
}
