// The extraction job beside its step-by-step reference, on the same seed, over the
// 38760 combinations of 20 numbers: removal (keep 30000, and keep 19381, the most the
// removal method ever drops) and selection (take 19380), with and without axis numbers.

#include "patterns/extraction.h"
#include "patterns/generation.h"
#include "reference/reference_extraction.h"

#include <atomic>
#include <benchmark/benchmark.h>

namespace {

using namespace tsumugi;

constexpr std::uint32_t Seed = 20260101;

const PatternList& allCombinationsOf20() {
    static const PatternList list = [] {
        PatternList l;
        expandCombinations({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 20, l);
        return l;
    }();
    return list;
}

const NumberList Axis = {3, 7, 12};

void fast(benchmark::State& state) {
    const int target = static_cast<int>(state.range(0));
    const bool useAxis = state.range(1) != 0;
    for (auto _ : state) {
        CDocument doc;
        doc.m_patterns = allCombinationsOf20();
        RandomSource random(Seed);
        std::atomic<int> progress{0};
        runExtraction(doc, {target, useAxis, useAxis ? Axis : NumberList{}}, random, progress);
        benchmark::DoNotOptimize(doc.m_patterns.data());
    }
}

void literal(benchmark::State& state) {
    const int target = static_cast<int>(state.range(0));
    const bool useAxis = state.range(1) != 0;
    for (auto _ : state) {
        CDocument doc;
        doc.m_patterns = allCombinationsOf20();
        RandomSource random(Seed);
        reference::runExtraction(doc, target, useAxis, useAxis ? Axis : NumberList{}, random);
        benchmark::DoNotOptimize(doc.m_patterns.data());
    }
}

void cases(benchmark::internal::Benchmark* b) {
    for (int target : {30000, 19381, 19380})
        for (int axis : {0, 1})
            b->Args({target, axis});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(fast)->Apply(cases);
BENCHMARK(literal)->Apply(cases);
BENCHMARK_MAIN();
