// The extraction job beside its step-by-step reference, on the same seed, over the
// 38760 combinations of 20 numbers: removal (keep 30000, and keep 19381, the most the
// removal method ever drops) and selection (take 19380), with and without axis numbers.

#include "patterns/extraction.h"
#include "reference/reference_extraction.h"

#include <atomic>
#include <benchmark/benchmark.h>

namespace {

using namespace tsumugi;

constexpr std::uint32_t Seed = 20260101;

const PatternList& allCombinationsOf20() {
    static const PatternList list = [] {
        PatternList l;
        for (int a = 1; a <= 20; ++a)
            for (int b = a + 1; b <= 20; ++b)
                for (int c = b + 1; c <= 20; ++c)
                    for (int d = c + 1; d <= 20; ++d)
                        for (int e = d + 1; e <= 20; ++e)
                            for (int f = e + 1; f <= 20; ++f)
                                l.emplace_back(a, b, c, d, e, f);
        return l;
    }();
    return list;
}

const NumberList Axis = {3, 7, 12};

void fast(benchmark::State& state) {
    const int target = static_cast<int>(state.range(0));
    const bool useAxis = state.range(1) != 0;
    for (auto _ : state) {
        CTsumugiDoc doc;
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
        CTsumugiDoc doc;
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
