/*
 * Brute-force coverage counts for a ticket list. Both functions first reduce each pattern to its
 * distinct numbers within 1..HighestNumber. They then enumerate combinations one by one with
 * forEachSubset: subsetsByBest over the m-subsets of a given list, outcomesByBestRank over every
 * six-number draw and each bonus outside it. Cost grows with the number of subsets times the
 * number of tickets.
 */
#include "reference/reference_coverage.h"

#include <algorithm>
#include <bit>
#include <set>
#include <vector>

namespace tsumugi::reference {

namespace {

// The set drops repeats and out-of-range numbers, so a ticket holding a number twice matches it
// once.
std::vector<std::set<std::int32_t>> ticketSets(const PatternList& patterns) {
    std::vector<std::set<std::int32_t>> sets;
    for (const Pattern& p : patterns) {
        std::set<std::int32_t> s;
        for (std::int32_t n : p.numbers())
            if (n >= 1 && n <= HighestNumber)
                s.insert(n);
        sets.push_back(s);
    }
    return sets;
}

// Enumerates index combinations in lexicographic order. After each visit it finds the rightmost
// index below its ceiling n-m+i, increments it, and restarts the indices after it consecutively.
// Example n=4, m=2: (0,1),(0,2),(0,3),(1,2),(1,3),(2,3). m=0 visits one empty subset, and m>n
// visits none.
template <class Visit> void forEachSubset(const NumberList& numbers, int m, Visit visit) {
    std::vector<int> index(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i)
        index[static_cast<std::size_t>(i)] = i;
    const int n = static_cast<int>(numbers.size());
    if (m > n)
        return;
    NumberList subset(static_cast<std::size_t>(m));
    while (true) {
        for (int i = 0; i < m; ++i)
            subset[static_cast<std::size_t>(i)] =
                numbers[static_cast<std::size_t>(index[static_cast<std::size_t>(i)])];
        visit(subset);
        int i = m - 1;
        while (i >= 0 && index[static_cast<std::size_t>(i)] == n - m + i)
            --i;
        if (i < 0)
            return;
        ++index[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < m; ++j)
            index[static_cast<std::size_t>(j)] = index[static_cast<std::size_t>(j) - 1] + 1;
    }
}

} // namespace

std::array<std::int64_t, 7> subsetsByBest(const PatternList& patterns, const NumberList& numbers, int m) {
    const auto tickets = ticketSets(patterns);
    std::array<std::int64_t, 7> counts{};
    // With no tickets, best stays 0 and every subset lands in counts[0]. counts has seven slots,
    // so best must stay within 0..6.
    forEachSubset(numbers, m, [&](const NumberList& subset) {
        int best = 0;
        for (const auto& ticket : tickets) {
            int shared = 0;
            for (std::int32_t n : subset)
                shared += static_cast<int>(ticket.count(n));
            best = std::max(best, shared);
        }
        ++counts[static_cast<std::size_t>(best)];
    });
    return counts;
}

std::array<std::int64_t, 5> outcomesByBestRank(const PatternList& patterns) {
    std::vector<std::uint64_t> tickets;
    for (const auto& set : ticketSets(patterns)) {
        // Bit n stands for number n, which holds only while every number is below 64.
        std::uint64_t mask = 0;
        for (std::int32_t n : set)
            mask |= std::uint64_t{1} << n;
        tickets.push_back(mask);
    }
    NumberList all;
    for (int n = 1; n <= HighestNumber; ++n)
        all.push_back(n);
    std::array<std::int64_t, 5> outcomes{};
    forEachSubset(all, 6, [&](const NumberList& draw) {
        std::uint64_t drawn = 0;
        for (std::int32_t n : draw)
            drawn |= std::uint64_t{1} << n;
        // The best match, and the numbers that sit on a five-match ticket beside its five.
        int best = 0;
        std::uint64_t besideFive = 0;
        for (std::uint64_t ticket : tickets) {
            const int m = std::popcount(ticket & drawn);
            best = std::max(best, m);
            // besideFive collects the undrawn numbers of every five-match ticket. Example: ticket
            // {1,2,3,4,5,7} against draw {1..6} sets bit 7, so bonus 7 scores rank 2 and every
            // other bonus rank 3.
            if (m == 5)
                besideFive |= ticket & ~drawn;
        }
        for (int bonus = 1; bonus <= HighestNumber; ++bonus) {
            if (drawn >> bonus & 1)
                continue;
            int rank = 0;
            if (best == 6)
                rank = 1;
            else if (best == 5)
                rank = (besideFive >> bonus & 1) ? 2 : 3;
            else if (best == 4)
                rank = 4;
            else if (best == 3)
                rank = 5;
            // Draws whose best match is below three add nothing for any bonus.
            if (rank)
                ++outcomes[static_cast<std::size_t>(rank) - 1];
        }
    });
    return outcomes;
}

} // namespace tsumugi::reference
