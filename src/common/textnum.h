#pragma once

#include <cstdint>
#include <string_view>

// Typed and stored values stay text and are converted where a value is needed, with
// the C library's rules.

namespace tsumugi {

// Leading white space, an optional sign, then the leading decimal digits; 0 when there
// are none. Values beyond 32 bits saturate instead of overflowing.
std::int32_t atoiRule(std::string_view text);
std::int64_t atoi64Rule(std::string_view text);
// Leading white space, then the longest prefix that reads as a decimal floating-point
// number; 0.0 when there is none.
double atofRule(std::string_view text);

} // namespace tsumugi
