// Back-tests of the last 100 draws of the sample database: number prediction (top 10), and
// pattern prediction of 10 tickets a draw with the shipped template files and without any.
// Each beside the literal run, which copies the draws before each tested one afresh and
// runs the step-by-step statistics and pattern prediction on one thread.

#include "predict/backtest.h"
#include "predict/prediction_jobs.h"
#include "reference/prediction_fixture.h"
#include "reference/reference_backtest.h"

#include <atomic>
#include <benchmark/benchmark.h>

namespace {

using namespace tsumugi;

const CLotoDataBase& store() {
    static const CLotoDataBase db = reference::loadSampleStore(TSUMUGI_SOURCE_DIR);
    return db;
}
// Loaded before the first measurement.
[[maybe_unused]] const bool StoreLoaded = (store(), true);

// Kind: 0 numbers, 1 patterns with the template files, 2 patterns without them.
BacktestRequest request(int kind, int draws) {
    BacktestRequest r;
    r.startDraw = 1;
    r.lastDraws = draws;
    r.top = 10;
    r.seed = 20260101;
    r.options.m_cycleMethod = true;
    r.options.m_eliminationMethod = true;
    if (kind != 0) {
        r.patterns = true;
        r.patternCount = 10;
    }
    if (kind == 1)
        loadPredictionTemplates(std::filesystem::path(TSUMUGI_SOURCE_DIR) / "data", r.reductionTemplates,
                                r.reductionRead, r.predictionTemplates, r.predictionRead);
    return r;
}

void report(benchmark::State& state, const BacktestRequest& r, const std::vector<BacktestDraw>& draws) {
    const BacktestSummary s = summarizeBacktest(draws, r.patterns);
    state.counters["draws"] = s.draws;
    state.counters["meanHits"] = s.hits.mean;
    state.counters["tickets3"] = s.tickets3.mean;
}

void Fast(benchmark::State& state) {
    const BacktestRequest r = request(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    BacktestResult result;
    for (auto _ : state) {
        std::atomic<int> progress{0};
        const std::atomic<bool> keepRunning{true};
        result = runBacktest(store(), r, progress, keepRunning);
        benchmark::DoNotOptimize(result.draws.data());
    }
    report(state, r, result.draws);
}

void FastOneThread(benchmark::State& state) {
    BacktestRequest r = request(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    r.threads = 1;
    BacktestResult result;
    for (auto _ : state) {
        std::atomic<int> progress{0};
        const std::atomic<bool> keepRunning{true};
        result = runBacktest(store(), r, progress, keepRunning);
        benchmark::DoNotOptimize(result.draws.data());
    }
    report(state, r, result.draws);
}

void Literal(benchmark::State& state) {
    const BacktestRequest r = request(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<BacktestDraw> draws;
    for (auto _ : state) {
        draws = reference::runBacktest(store(), r);
        benchmark::DoNotOptimize(draws.data());
    }
    report(state, r, draws);
}

// Args: kind, draws.
BENCHMARK(Fast)->Args({0, 100})->Args({1, 100})->Args({2, 100})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FastOneThread)->Args({0, 100})->Args({1, 100})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Literal)->Args({0, 100})->Args({1, 100})->Args({2, 10})->Iterations(1)->Unit(
    benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
