/*
 * Converts text to numbers by the C library's rules without depending on the locale for white
 * space, and without overflow: both integer readers share one saturating 64-bit parser, and the
 * floating reader hands a terminated copy to strtod.
 */
#include "common/textnum.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tsumugi {

namespace {

// The six characters isspace accepts in the C locale, with no locale lookup.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::int64_t atoi64Rule(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so that the most negative value fits too.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (saturated)
            continue;
        // Integer division rounds toward zero, so this is exactly the test value * 10 - digit <
        // lowest. Example: at -922337203685477580 with digit 8 the bound equals value, and the
        // step lands on lowest without overflowing.
        if (value < (lowest + digit) / 10) {
            saturated = true;
            value = lowest;
            continue;
        }
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // lowest cannot be negated; a positive text that reaches it, by saturation or as
    // 9223372036854775808 exactly, returns the maximum.
    if (value == lowest)
        return std::numeric_limits<std::int64_t>::max();
    return -value;
}

std::int32_t atoiRule(std::string_view text) {
    const std::int64_t v = atoi64Rule(text);
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

double atofRule(std::string_view text) {
    // strtod needs a terminated string; it also follows the C locale's decimal point,
    // which is "." here since the program never changes LC_NUMERIC.
    const std::string copy(text.substr(0, text.find('\0')));
    const char* begin = copy.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin)
        return 0.0;
    return value;
}

std::optional<std::int64_t> plainDigits(std::string_view text) {
    if (text.empty() || text.size() > 13 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    return value;
}

} // namespace tsumugi
