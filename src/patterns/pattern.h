#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tsumugi {

// The lottery: numbers 1..HighestNumber, six of them on a ticket, five prize ranks.
inline constexpr int HighestNumber = 43;
inline constexpr int TicketNumbers = 6;
inline constexpr int PrizeRanks = 5;

// A ticket: six numbers in stored order (the order shown and written), with a 64-bit
// mask of them so that the numbers two tickets share is one popcount. Templates may
// produce entries outside 1..43 or repeated entries; such a pattern is "irregular" and
// is compared entry by entry instead.
class Pattern {
public:
    Pattern() { update(); }
    Pattern(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e, std::int32_t f)
        : m_numbers{a, b, c, d, e, f} {
        update();
    }
    explicit Pattern(const std::array<std::int32_t, 6>& numbers) : m_numbers(numbers) { update(); }

    std::int32_t operator[](int i) const { return m_numbers[static_cast<std::size_t>(i)]; }
    void set(int i, std::int32_t value) {
        m_numbers[static_cast<std::size_t>(i)] = value;
        update();
    }
    const std::array<std::int32_t, 6>& numbers() const { return m_numbers; }
    std::uint64_t mask() const { return m_mask; }
    // All six entries in 1..63 and pairwise different.
    bool isRegular() const { return m_regular; }

    friend bool operator==(const Pattern& a, const Pattern& b) { return a.m_numbers == b.m_numbers; }

private:
    void update();

    std::array<std::int32_t, 6> m_numbers{};
    std::uint64_t m_mask = 0;
    bool m_regular = false;
};

using PatternList = std::vector<Pattern>;
using NumberList = std::vector<std::int32_t>;

// The number of index pairs (i, j) with a[i] == b[j]: for regular patterns, the numbers
// the two tickets share (0..6).
inline int CommonCount(const Pattern& a, const Pattern& b) {
    if (a.isRegular() && b.isRegular())
        return std::popcount(a.mask() & b.mask());
    int count = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            count += a[i] == b[j] ? 1 : 0;
    return count;
}

} // namespace tsumugi
