#pragma once

#include "common/outcome.h"
#include "patterns/pattern.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// What a ticket list guarantees: how the subsets of its numbers meet its best ticket, and
// the exact chance of each best prize over every possible draw.

namespace tsumugi {

// Six main numbers out of 43 and a bonus out of the other 37.
inline constexpr std::int64_t PossibleDraws = 6096454;
inline constexpr std::int64_t PossibleOutcomes = PossibleDraws * 37; // 225,568,798

// For every subset S of the numbers, up to six of them: best = the most numbers of S that
// one ticket holds. counts[s][b] is how many subsets of size s have best b.
// bonusCompletions[s] sums, over the subsets of size s whose best is exactly 5, how many
// numbers outside S complete a five of S to a ticket (the bonus values that make 2等).
struct SubsetCounts {
    std::array<std::array<std::int64_t, 7>, 7> counts{};
    std::array<std::int64_t, 7> bonusCompletions{};
};

// Over the numbers in `universe` (bits 1..43 of a mask), with each ticket seen as the set of
// its numbers inside the universe. The work is split by the smallest number of the subset;
// progress goes from 0 to 100. Returns false when keepRunning turned false first.
bool countSubsetsByBest(const std::vector<std::uint64_t>& tickets, std::uint64_t universe,
                        SubsetCounts& result, std::atomic<int>& progress,
                        const std::atomic<bool>& keepRunning);

// Of all PossibleOutcomes, how many make the list's best prize 1等 .. 5等, and how many win
// anything.
struct RankChances {
    std::array<std::int64_t, 5> outcomes{};
    std::int64_t any = 0;
};

// The chances from the subset counts over the list's own numbers: a draw meets the list only
// in those numbers, so each subset stands for every draw that holds exactly it.
RankChances rankChancesFrom(const SubsetCounts& counts, int universeSize);

// The coverage table: for m = 6, 5, 4, 3 the m-subsets of the numbers by their best match.
struct CoverageLine {
    int m = 0;
    std::int64_t subsets = 0;
    std::array<std::int64_t, 7> best{};
};

struct CoverageReport {
    NumberList numbers; // the numbers the table is over, ascending
    std::array<CoverageLine, 4> lines{};
    RankChances chances;
};

// A ticket as the set of its numbers in 1..43 (a template entry outside them or repeated
// adds nothing).
std::uint64_t ticketSet(const Pattern& pattern);

// The whole analysis of a list: over `numbers` when it is not empty, else over the numbers
// the list uses. Refused for an empty list, numbers outside 1..43 or repeated, and when
// stopped.
Outcome<CoverageReport> analyseCoverage(const PatternList& patterns, const NumberList& numbers,
                                        std::atomic<int>& progress, const std::atomic<bool>& keepRunning);

} // namespace tsumugi
