// Back-tests of the last 100 draws of the sample database: number prediction (top 10), and
// pattern prediction of 10 tickets a draw with the shipped template files and without any,
// and of 100 tickets with the template files. Each beside the literal run, which copies the
// draws before each tested one afresh and runs the step-by-step statistics and pattern
// prediction on one thread. Then the chance figures of 100 tickets against one draw.

#include "predict/backtest.h"
#include "predict/prediction_jobs.h"
#include "reference/prediction_fixture.h"
#include "reference/reference_backtest.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <random>

namespace {

using namespace tsumugi;

const CDrawDatabase& store() {
    static const CDrawDatabase db = reference::loadSampleStore(TSUMUGI_SOURCE_DIR);
    return db;
}
// Loaded before the first measurement.
[[maybe_unused]] const bool StoreLoaded = (store(), true);

// Kind: 0 numbers, 1 patterns with the template files, 2 patterns without them, 3 as 1
// with 100 tickets a draw.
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
        r.patternCount = kind == 3 ? 100 : 10;
    }
    if (kind == 1 || kind == 3)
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

// 100 tickets drawn from the first `span` numbers: 16 gives the overlap of predicted tickets.
PatternList tickets(int span) {
    std::mt19937 random(17);
    std::array<int, 43> numbers{};
    for (int n = 0; n < 43; ++n)
        numbers[static_cast<std::size_t>(n)] = n + 1;
    PatternList list;
    while (list.size() < 100) {
        std::shuffle(numbers.begin(), numbers.begin() + span, random);
        list.emplace_back(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
    }
    return list;
}

// The exact chance that any of the tickets wins a prize, over all C(43, 6) draws.
void AnyPrize(benchmark::State& state) {
    const PatternList list = tickets(static_cast<int>(state.range(0)));
    double p = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(p = anyTicketPrizeProbability(list));
    state.counters["p"] = p;
}

// The mean and variance of the tickets with 3 or more, from their pairwise overlaps.
void TicketsMeanAndVariance(benchmark::State& state) {
    const PatternList list = tickets(static_cast<int>(state.range(0)));
    TicketsChance chance;
    for (auto _ : state)
        benchmark::DoNotOptimize(chance = ticketsPrizeChance(list));
    state.counters["variance"] = chance.variance;
}

// Args: kind, draws.
BENCHMARK(Fast)->Args({0, 100})->Args({1, 100})->Args({2, 100})->Args({3, 100})->Iterations(1)->Unit(
    benchmark::kMillisecond);
BENCHMARK(FastOneThread)->Args({0, 100})->Args({1, 100})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Literal)->Args({0, 100})->Args({1, 100})->Args({2, 10})->Iterations(1)->Unit(
    benchmark::kMillisecond);
// Args: the numbers the tickets are drawn from.
BENCHMARK(AnyPrize)->Arg(16)->Arg(43)->Unit(benchmark::kMillisecond);
BENCHMARK(TicketsMeanAndVariance)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
