#pragma once

// Lower bounds on the number of 6-number tickets needed so that every 6-subset of
// n items meets some ticket in at least t items. Header-only so the unit tests can
// check the shipped lists against the same figures the generator prints.

#include <algorithm>
#include <cstdint>

namespace lotto_bounds {

inline std::uint64_t binomial(int n, int k) {
    if (k < 0 || k > n)
        return 0;
    std::uint64_t r = 1;
    for (int i = 1; i <= k; ++i)
        r = r * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
    return r;
}

inline std::uint64_t ceilDiv(std::uint64_t a, std::uint64_t b) {
    return (a + b - 1) / b;
}

// A ticket meets exactly sum_{i>=t} C(6,i) C(n-6,6-i) of the C(n,6) subsets in t or more items.
inline std::uint64_t countingBound(int n, int t) {
    std::uint64_t perTicket = 0;
    for (int i = t; i <= 6; ++i)
        perTicket += binomial(6, i) * binomial(n - 6, 6 - i);
    return ceilDiv(binomial(n, 6), perTicket);
}

// The t-subsets of the tickets meet every 6-subset, so they form a Turán (n, 6, t)-system
// and there are at least T(n, 6, t) of them, C(6, t) per ticket. T(6, 6, t) = 1, and
// T(m, 6, t) >= m T(m-1, 6, t) / (m - t): each (m-1)-subset holds a Turán system of its
// own, and each t-subset lies in m - t of the m such subsets.
inline std::uint64_t turanBound(int n, int t) {
    std::uint64_t turan = 1;
    for (int m = 7; m <= n; ++m)
        turan = ceilDiv(static_cast<std::uint64_t>(m) * turan, static_cast<std::uint64_t>(m - t));
    return ceilDiv(turan, binomial(6, t));
}

inline std::uint64_t lowerBound(int n, int t) {
    return std::max(countingBound(n, t), turanBound(n, t));
}

} // namespace lotto_bounds
