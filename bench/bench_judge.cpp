// Judgement of every ticket of twenty numbers (38760 patterns) against one draw, beside
// the literal pair-counting run and a plain popcount loop over the tickets' masks. Target:
// within twice the plain loop.

#include "common/cpu_features.h"
#include "judge/judgement.h"
#include "patterns/generation.h"
#include "reference/reference_judgement.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <bit>
#include <vector>

namespace {

using namespace tsumugi;

// All C(20, 6) = 38760 tickets of 1..20, built once and shared by every benchmark in this file.
const PatternList& ticketsOfTwenty() {
    static const PatternList patterns = [] {
        PatternList list;
        expandCombinations({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 20, list);
        return list;
    }();
    return patterns;
}

// Six main numbers, all within 1..20, and bonus 11, which is not among them.
const WinningNumbers Draw{{3, 5, 8, 13, 17, 20}, 11};

void BM_JudgePatterns(benchmark::State& state) {
    const PatternList& patterns = ticketsOfTwenty();
    // The rank list lives outside the loop, so after the first run its storage is reused; the cold
    // variant below builds it anew each run.
    NumberList ranks;
    std::atomic<int> progress{0};
    for (auto _ : state) {
        WinnerCounts counts = judgePatterns(patterns, Draw, ranks, progress);
        benchmark::DoNotOptimize(counts);
        benchmark::DoNotOptimize(ranks.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * patterns.size()));
}
BENCHMARK(BM_JudgePatterns)->Unit(benchmark::kMicrosecond);

// A fresh rank list each run, as after a document was opened.
void BM_JudgePatternsColdRanks(benchmark::State& state) {
    const PatternList& patterns = ticketsOfTwenty();
    std::atomic<int> progress{0};
    for (auto _ : state) {
        NumberList ranks;
        WinnerCounts counts = judgePatterns(patterns, Draw, ranks, progress);
        benchmark::DoNotOptimize(counts);
        benchmark::DoNotOptimize(ranks.data());
    }
}
BENCHMARK(BM_JudgePatternsColdRanks)->Unit(benchmark::kMicrosecond);

// The floor: one popcount per mask (the processor's instruction, as the judgement gets), the
// ranks counted with the bonus rule, nothing stored.
TSUMUGI_POPCOUNT_CLONES
std::array<std::int32_t, 6> plainRankCounts(const std::vector<std::uint64_t>& masks, std::uint64_t drawMask,
                                            std::uint64_t bonusBit) {
    // Slot 0 counts tickets with fewer than three matches; slots 1..5 count the prize ranks.
    std::array<std::int32_t, 6> perRank{};
    for (std::uint64_t mask : masks) {
        const int m = std::popcount(mask & drawMask);
        // Six matches give rank 1, five give 2 when the ticket holds the bonus and 3 otherwise,
        // four give 4, three give 5, fewer give 0. For example, ticket 3 5 8 11 13 17 shares five
        // main numbers and holds bonus 11, so it ranks 2.
        const int rank = m == 6 ? 1 : m == 5 ? ((mask & bonusBit) ? 2 : 3) : m == 4 ? 4 : m == 3 ? 5 : 0;
        ++perRank[static_cast<std::size_t>(rank)];
    }
    return perRank;
}

void BM_PlainPopcountLoop(benchmark::State& state) {
    std::vector<std::uint64_t> masks;
    for (const Pattern& p : ticketsOfTwenty())
        masks.push_back(p.mask());
    std::uint64_t drawMask = 0;
    for (std::int32_t n : Draw.main)
        drawMask |= std::uint64_t{1} << n;
    const std::uint64_t bonusBit = std::uint64_t{1} << Draw.bonus;
    for (auto _ : state)
        benchmark::DoNotOptimize(plainRankCounts(masks, drawMask, bonusBit));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * masks.size()));
}
BENCHMARK(BM_PlainPopcountLoop)->Unit(benchmark::kMicrosecond);

// The kernel the history runs once per draw.
void BM_CountWinners(benchmark::State& state) {
    std::vector<std::uint64_t> masks;
    for (const Pattern& p : ticketsOfTwenty())
        masks.push_back(p.mask());
    std::uint64_t drawMask = 0;
    for (std::int32_t n : Draw.main)
        drawMask |= std::uint64_t{1} << n;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            countWinners(masks.data(), masks.size(), drawMask, std::uint64_t{1} << Draw.bonus));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * masks.size()));
}
BENCHMARK(BM_CountWinners)->Unit(benchmark::kMicrosecond);

void BM_JudgePatternsReference(benchmark::State& state) {
    const PatternList& patterns = ticketsOfTwenty();
    NumberList ranks;
    for (auto _ : state) {
        // The reference takes the main numbers and bonus separately rather than a WinningNumbers.
        auto counts = reference::judgePatterns(patterns, Draw.main, Draw.bonus, ranks);
        benchmark::DoNotOptimize(counts);
        benchmark::DoNotOptimize(ranks.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * patterns.size()));
}
BENCHMARK(BM_JudgePatternsReference)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
