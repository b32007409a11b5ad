// Judgement of every ticket of twenty numbers (38760 patterns) against one draw, beside
// the literal pair-counting run. Target: well under 5 ms per run.

#include "judge/judgement.h"
#include "patterns/generation.h"
#include "reference/reference_judgement.h"

#include <atomic>
#include <benchmark/benchmark.h>

namespace {

using namespace tsumugi;

const PatternList& ticketsOfTwenty() {
    static const PatternList patterns = [] {
        PatternList list;
        expandCombinations({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 20, list);
        return list;
    }();
    return patterns;
}

const WinningNumbers Draw{{3, 5, 8, 13, 17, 20}, 11};

void BM_JudgePatterns(benchmark::State& state) {
    const PatternList& patterns = ticketsOfTwenty();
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

void BM_JudgePatternsReference(benchmark::State& state) {
    const PatternList& patterns = ticketsOfTwenty();
    NumberList ranks;
    for (auto _ : state) {
        auto counts = reference::judgePatterns(patterns, Draw.main, Draw.bonus, ranks);
        benchmark::DoNotOptimize(counts);
        benchmark::DoNotOptimize(ranks.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * patterns.size()));
}
BENCHMARK(BM_JudgePatternsReference)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
