// The generation job beside its step-by-step reference, on the same seed: Xto6 over 20
// numbers at levels 1 to 3 (38760 combinations thinned) and X/6 over 43 numbers x 100
// sets (duplicate sweeps over 800 patterns).

#include "patterns/generation.h"
#include "reference/reference_generation.h"

#include <atomic>
#include <benchmark/benchmark.h>

namespace {

using namespace tsumugi;

using Job = GenerationOutcome (*)(CDocument&, const GenerationRequest&, const PatternTemplateTable*,
                                  GenerationState&, RandomSource&, std::atomic<int>&);

// Fast and reference jobs start from this same seed, so both draw the same random sequence and
// their outputs can be compared.
constexpr std::uint32_t Seed = 20260101;

// Twenty fixed numbers in Xto6 mode; selectCount and groupSelectCount are both 20, and the level
// comes from the benchmark argument.
GenerationRequest twentyNumbers(int level) {
    GenerationRequest r;
    r.mode = Xto6;
    r.selected = {2, 3, 5, 8, 11, 13, 16, 19, 21, 24, 27, 29, 31, 33, 35, 37, 39, 40, 42, 43};
    r.selectCount = r.groupSelectCount = 20;
    r.reductionLevel = level;
    return r;
}

// Every number 1..43 selected, in X6 mode with 100 sets.
GenerationRequest allNumbersInSets() {
    GenerationRequest r;
    r.mode = X6;
    for (int n = 1; n <= 43; ++n)
        r.selected.push_back(n);
    r.selectCount = r.groupSelectCount = 43;
    r.setCount = 100;
    return r;
}

// The request is shared, but each iteration gets a fresh document, generation state and random
// source, so every run starts empty from the same seed. No template table is passed. The counter
// reports the pattern count of the last run.
void runJob(benchmark::State& state, Job job, const GenerationRequest& request) {
    std::size_t patterns = 0;
    for (auto _ : state) {
        CDocument doc;
        GenerationState generation;
        RandomSource random(Seed);
        std::atomic<int> progress{0};
        job(doc, request, nullptr, generation, random, progress);
        patterns = doc.m_patterns.size();
        benchmark::DoNotOptimize(doc.m_patterns.data());
    }
    state.counters["patterns"] = static_cast<double>(patterns);
}

void Xto6Fast(benchmark::State& state) {
    runJob(state, runGeneration, twentyNumbers(static_cast<int>(state.range(0))));
}
void Xto6Reference(benchmark::State& state) {
    runJob(state, reference::runGeneration, twentyNumbers(static_cast<int>(state.range(0))));
}
void X6Fast(benchmark::State& state) {
    runJob(state, runGeneration, allNumbersInSets());
}
void X6Reference(benchmark::State& state) {
    runJob(state, reference::runGeneration, allNumbersInSets());
}

BENCHMARK(Xto6Fast)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
// The reference takes seconds per run at level 1: a few runs are enough.
BENCHMARK(Xto6Reference)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);
// Levels 2 and 3 get five runs each.
BENCHMARK(Xto6Reference)->Arg(2)->Arg(3)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(X6Fast)->Unit(benchmark::kMillisecond);
BENCHMARK(X6Reference)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
