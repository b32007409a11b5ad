#pragma once

#include <cstdint>
#include <optional>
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

// A plain count or amount as files write it: decimal digits only (no sign, no spaces), at most
// 13 of them (below 10^13, so any sum of a few fits in 64 bits); nullopt for anything else.
std::optional<std::int64_t> plainDigits(std::string_view text);

} // namespace tsumugi
