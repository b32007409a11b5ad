// Judgement of every ticket of twenty numbers (38760 patterns) against one draw, beside
// the literal pair-counting run. Target: well under 5 ms per run.

#include "judge/judgement.h"
#include "reference/reference_judgement.h"

#include <atomic>
#include <benchmark/benchmark.h>

namespace {

using namespace tsumugi;

const PatternList& ticketsOfTwenty() {
    static const PatternList patterns = [] {
        PatternList list;
        for (int a = 1; a <= 20; ++a)
            for (int b = a + 1; b <= 20; ++b)
                for (int c = b + 1; c <= 20; ++c)
                    for (int d = c + 1; d <= 20; ++d)
                        for (int e = d + 1; e <= 20; ++e)
                            for (int f = e + 1; f <= 20; ++f)
                                list.emplace_back(a, b, c, d, e, f);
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
