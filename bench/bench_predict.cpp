// A full pattern prediction on the sample database beside its step-by-step reference, on
// the same seed: without template files (134 596 primary candidates plus the 5005 of the
// 11 best and 4 worst) and with the shipped ones. Also the extraction by prediction data
// over all 134 596 combinations of 24 numbers.

#include "common/textnum.h"
#include "predict/prediction_jobs.h"
#include "predict/start_checks.h"
#include "reference/prediction_fixture.h"
#include "reference/reference_prediction.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

using namespace tsumugi;

using Job = PatternPredictionResult (*)(const CDrawDatabase&, const PatternPredictionRequest&, RandomSource&,
                                        std::atomic<int>&, const std::atomic<bool>&);

// Used both to fill the random statistics and to seed every run, so fast and reference see the
// same store and the same random sequence.
constexpr std::uint32_t Seed = 20260101;

const CDrawDatabase& store() {
    // Loaded and filled with random statistics once on first call; every benchmark here shares it.
    static const CDrawDatabase db = [] {
        CDrawDatabase d = reference::loadSampleStore(TSUMUGI_SOURCE_DIR);
        reference::fillRandomStats(d, Seed);
        return d;
    }();
    return db;
}

// Template files: 0 none, 1 both, 2 the reduction templates only, 3 the prediction
// template only.
PatternPredictionRequest request(int templates) {
    PatternPredictionRequest r;
    // Targets the next draw number with 100 patterns. A refused start aborts, so nothing is timed
    // on a request that could not begin.
    const Outcome<PredictionStart> start =
        checkPatternPredictionStart(store(), store().nextDrawNumberText(), 100, {});
    if (!start)
        std::abort();
    r.target = start->target;
    r.reference = start->reference;
    r.count = 100;
    // Kinds 1, 2 and 3 all load both template sets; kind 2 then clears the prediction flag and
    // kind 3 clears the reduction flag, so only the other set stays in use.
    if (templates != 0)
        loadPredictionTemplates(std::filesystem::path(TSUMUGI_SOURCE_DIR) / "data", r.reductionTemplates,
                                r.reductionRead, r.predictionTemplates, r.predictionRead);
    if (templates == 2)
        r.predictionRead = false;
    if (templates == 3)
        r.reductionRead = false;
    return r;
}

void runJob(benchmark::State& state, Job job, int templates) {
    // Built before the timed loop, so template loading is never measured.
    const PatternPredictionRequest r = request(templates);
    std::size_t patterns = 0;
    for (auto _ : state) {
        RandomSource random(Seed);
        std::atomic<int> progress{0};
        const std::atomic<bool> keepRunning{true};
        const PatternPredictionResult result = job(store(), r, random, progress, keepRunning);
        patterns = result.patterns.size();
        benchmark::DoNotOptimize(result.patterns.data());
    }
    state.counters["patterns"] = static_cast<double>(patterns);
    // These report the read flags as the request held them, so a run whose templates were not read
    // shows 0.
    state.counters["PA"] = r.reductionRead ? 1 : 0;
    state.counters["PYA"] = r.predictionRead ? 1 : 0;
}

void PatternsFast(benchmark::State& state) {
    runJob(state, runPatternPrediction, static_cast<int>(state.range(0)));
}
void PatternsReference(benchmark::State& state) {
    runJob(state, reference::runPatternPrediction, static_cast<int>(state.range(0)));
}

// Nested ascending bounds give every 6-number combination of 1..24 in lexicographic order, C(24,
// 6) = 134596; the upper limits 19..24 keep f at most 24.
PatternList allOf24() {
    PatternList list;
    for (int a = 1; a <= 19; ++a)
        for (int b = a + 1; b <= 20; ++b)
            for (int c = b + 1; c <= 21; ++c)
                for (int d = c + 1; d <= 22; ++d)
                    for (int e = d + 1; e <= 23; ++e)
                        for (int f = e + 1; f <= 24; ++f)
                            list.emplace_back(a, b, c, d, e, f);
    return list;
}

using ExtractionJob = PatternList (*)(const CDrawDatabase&, const PatternList&,
                                      const PredictionExtractionRequest&, std::atomic<int>&);

void runExtraction(benchmark::State& state, ExtractionJob job) {
    // Built on first call and shared by the fast and reference runs.
    static const PatternList patterns = allOf24();
    PredictionExtractionRequest r;
    // The target is the next draw number parsed from text, and its reference draw is looked up in
    // the same store; 1000 patterns are asked for.
    r.target = atoiRule(store().nextDrawNumberText());
    r.reference = FindReferenceDraw(store(), r.target);
    r.count = 1000;
    for (auto _ : state) {
        std::atomic<int> progress{0};
        const PatternList result = job(store(), patterns, r, progress);
        benchmark::DoNotOptimize(result.data());
    }
}

void ExtractionFast(benchmark::State& state) {
    runExtraction(state, runPredictionExtraction);
}
void ExtractionReference(benchmark::State& state) {
    runExtraction(state, reference::runPredictionExtraction);
}

// DenseRange runs all four template cases, 0 to 3.
BENCHMARK(PatternsFast)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
// The reference takes seconds over the 134 596 combinations: a single run says enough.
BENCHMARK(PatternsReference)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
// Cases 1 and 3 get three runs each.
BENCHMARK(PatternsReference)->Arg(1)->Arg(3)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ExtractionFast)->Unit(benchmark::kMillisecond);
BENCHMARK(ExtractionReference)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
